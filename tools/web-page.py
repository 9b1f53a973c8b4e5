#!/usr/bin/env python3
"""Writes the web page of Dosivane from the windows' Designer layouts.

    tools/web-page.py TEMPLATE FORM2_UI FORM1_UI SOURCE_ARCHIVE OUTPUT

Each control of a layout becomes a real HTML control at its designed place
and size, with its text, font pixel size, bold face, tab order, tooltip and
accessible name and description:

    QLineEdit       <input type="text">, its keyboard from inputMethodHints
    QPlainTextEdit  <textarea> (read-only where the layout says so)
    QPushButton     <button type="button">
    QLabel          <span class="label">
    QGroupBox       <fieldset> with its <legend>

The main window (Form2) is the page's <main>; the molar-mass window (Form1) a
<dialog> with a title bar, shown modally by view.js. Every control's id is
WINDOW-NAME (Form2-Edit21). The template's @TITLE@, @FORM2@, @FORM1@ and
@SOURCE@ are replaced.
"""
import html
import sys
import xml.etree.ElementTree as tree

# The design font and its metric stand-ins, then the carried web font.
DESIGN_FONTS = ('"MS Sans Serif", "Microsoft Sans Serif", Arial, "Liberation Sans", '
                '"Dosivane Sans", sans-serif')

# Qt's input method hints, as the on-screen keyboard a browser shows.
INPUT_MODES = {
    "Qt::ImhFormattedNumbersOnly": ' inputmode="decimal"',
    "Qt::ImhPreferNumbers": ' inputmode="numeric"',
}


def prop(widget, name):
    return widget.find(f"property[@name='{name}']")


def text_of(widget, name):
    found = prop(widget, name)
    return None if found is None else (found.findtext("string") or "")


def geometry(widget):
    rect = prop(widget, "geometry").find("rect")
    return [int(rect.findtext(key)) for key in ("x", "y", "width", "height")]


class Window:
    def __init__(self, path, dialog=False):
        self.root = tree.parse(path).getroot()
        self.form = self.root.find("widget")
        self.name = self.form.get("name")
        self.caption = text_of(self.form, "windowTitle")
        self.width, self.height = geometry(self.form)[2:]
        # Tab order from 1: the layout's order before any other control.
        self.tab_order = {stop.text: index + 1
                          for index, stop in enumerate(self.root.findall("tabstops/tabstop"))}
        # A dialog gives the focus to its first control in tab order when it
        # opens, as the desktop window does.
        self.dialog = dialog

    def id(self, widget):
        return f"{self.name}-{widget.get('name')}"

    def style(self, widget):
        left, top, width, height = geometry(widget)
        rules = [f"left:{left}px", f"top:{top}px", f"width:{width}px", f"height:{height}px"]
        size = prop(widget, "fontPixelSize")
        if size is not None:
            rules.append(f"font-size:{size.findtext('number')}px")
        font = prop(widget, "font")
        if font is not None:
            if font.findtext("font/bold") == "true":
                rules.append("font-weight:bold")
            family = font.findtext("font/family")
            if family:
                rules.append(f"font-family:&quot;{html.escape(family)}&quot;, {html.escape(DESIGN_FONTS)}")
        return ";".join(rules)

    def common(self, widget):
        """id, style, tab order, tooltip, accessible name and description."""
        ident = self.id(widget)
        attributes = f' id="{ident}" style="{self.style(widget)}"'
        focus = prop(widget, "focusPolicy")
        if focus is not None and focus.findtext("enum") in ("Qt::ClickFocus", "Qt::NoFocus"):
            attributes += ' tabindex="-1"'
        elif widget.get("name") in self.tab_order:
            attributes += f' tabindex="{self.tab_order[widget.get("name")]}"'
            if self.dialog and self.tab_order[widget.get("name")] == 1:
                attributes += " autofocus"
        tooltip = text_of(widget, "toolTip")
        if tooltip:
            attributes += f' title="{html.escape(tooltip)}"'
        name = text_of(widget, "accessibleName")
        if name:
            attributes += f' aria-label="{html.escape(name)}"'
        description = text_of(widget, "accessibleDescription")
        extra = ""
        if description:
            attributes += f' aria-describedby="{ident}-description"'
            extra = f'<span id="{ident}-description" hidden>{html.escape(description)}</span>'
        return attributes, extra

    def control(self, widget, depth):
        kind = widget.get("class")
        attributes, extra = self.common(widget)
        indent = "  " * depth
        if kind == "QLineEdit":
            hints = prop(widget, "inputMethodHints")
            mode = ""
            if hints is not None:
                for hint in hints.findtext("set").split("|"):
                    mode += INPUT_MODES.get(hint, "")
            value = html.escape(text_of(widget, "text") or "")
            return (f'{indent}<input type="text"{attributes}{mode} value="{value}" autocomplete="off" '
                    f'autocorrect="off" autocapitalize="off" spellcheck="false">{extra}')
        if kind == "QPlainTextEdit":
            read_only = " readonly" if prop(widget, "readOnly") is not None else ""
            text = html.escape(text_of(widget, "plainText") or "")
            # The parser drops one newline right after the start tag.
            return f'{indent}<textarea{attributes}{read_only} spellcheck="false">\n{text}</textarea>{extra}'
        if kind == "QPushButton":
            return f'{indent}<button type="button"{attributes}>{html.escape(text_of(widget, "text"))}</button>{extra}'
        if kind == "QLabel":
            return f'{indent}<span class="label"{attributes}>{html.escape(text_of(widget, "text"))}</span>'
        if kind == "QGroupBox":
            children = "\n".join(self.control(child, depth + 1) for child in widget.findall("widget"))
            return (f'{indent}<fieldset{attributes}>\n{indent}  <legend>{html.escape(text_of(widget, "title"))}</legend>\n'
                    f'{children}\n{indent}</fieldset>{extra}')
        raise SystemExit(f"web-page: {self.id(widget)}: no HTML control for {kind}")

    def controls(self, depth):
        return "\n".join(self.control(widget, depth) for widget in self.form.findall("widget"))

    def size(self):
        return f"width:{self.width}px;height:{self.height}px"


def main(template, form2_path, form1_path, source, output):
    form2, form1 = Window(form2_path), Window(form1_path, dialog=True)
    main_window = (f'<main id="Form2" class="window" style="{form2.size()}" aria-label="{html.escape(form2.caption)}">\n'
                   f'{form2.controls(2)}\n  </main>')
    dialog = (f'<dialog id="Form1" class="window-dialog" aria-labelledby="Form1-caption">\n'
              f'    <div class="titlebar"><span id="Form1-caption">{html.escape(form1.caption)}</span>'
              f'<button type="button" id="Form1-close" class="close" aria-label="fermer">×</button></div>\n'
              f'    <div class="echelle" id="Form1-ecran">\n    <div class="window" style="{form1.size()}">\n'
              f'{form1.controls(3)}\n    </div>\n    </div>\n  </dialog>')
    page = open(template, encoding="utf-8").read()
    for key, value in (("@TITLE@", html.escape(form2.caption)), ("@FORM2@", main_window),
                       ("@FORM1@", dialog), ("@SOURCE@", html.escape(source))):
        page = page.replace(key, value)
    with open(output, "w", encoding="utf-8") as out:
        out.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
