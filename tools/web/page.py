#!/usr/bin/env python3
"""Writes the web page of Dosivane from the windows' Designer layouts.

    tools/web/page.py TEMPLATE DESIGNED_CSS LAYOUTS SOURCE_ARCHIVE OUTPUT

LAYOUTS is the JSON that tools/web/layouts.py reads from ui/form2.ui and
ui/form1.ui.

Each control of a layout becomes a real HTML control with its text, font
pixel size, bold face, tooltip and accessible name and description:

    QLineEdit       <input type="text">, its keyboard from inputMethodHints
    QPlainTextEdit  a log, <div role="textbox" aria-multiline="true">
                    holding its text, which web/logs.js lays out in lines:
                    read-only, as the core alone writes it
    QPushButton     <button type="button">
    QLabel          <label> for the field it captions, <span class="label">
                    otherwise
    QGroupBox       <fieldset> with its <legend>

Every control's id is WINDOW-NAME (Form2-Edit21). The controls are written in
reading order: in rows, top to bottom (controls whose heights overlap share a
row), each row left to right. That order is the page's tab order, and the
order of the one column a narrow screen shows. Within a row, a field and the
label after it (its unit) stay together; in a formula, a control set lower
than the middle of the control it touches on its left is that one's
subscript and stays with it (a symbol and its count), and the controls
between a "(" label and a ")" label form a bracketed group, the ")" and its
subscript (the multiplier) closing it.

Each control carries its designed geometry and font size as CSS custom
properties; DESIGNED_CSS, written once for each window inside a media query
for a viewport at least as wide as the window, places the controls there.
Below that width the template's own rules lay the window out in one column.

The main window (Form2) is the page's first window, its caption the page's
level-one heading; the molar-mass window (Form1) a <dialog> with a title bar,
shown modally by view.js. The template's @TITLE@, @DESIGNED@, @FORM2@,
@FORM1@ and @SOURCE@ are replaced.
"""
import html
import json
import sys

# The design font and its metric stand-ins, then the carried web font.
DESIGN_FONTS = ('"MS Sans Serif", "Microsoft Sans Serif", Arial, "Liberation Sans", '
                '"Dosivane Sans", sans-serif')

# Qt's input method hints, as the on-screen keyboard a browser shows.
INPUT_MODES = {
    "Qt::ImhFormattedNumbersOnly": ' inputmode="decimal"',
    "Qt::ImhPreferNumbers": ' inputmode="numeric"',
}

# The smallest text of the one-column layout, in CSS pixels, so that a phone
# reads it without zooming (and iOS does not zoom into a field).
READABLE_SIZE = 16

FIELDS = ("QLineEdit", "QPlainTextEdit")


def text_of(widget, name):
    return widget.get(name)


def geometry(widget):
    rect = widget["geometry"]
    return [rect[key] for key in ("x", "y", "width", "height")]


def font_size(widget):
    return widget.get("fontPixelSize")


def reflowed_size(size, smallest):
    """The font size of the one-column layout: the layouts' smallest text
    becomes READABLE_SIZE and each pixel above it counts half, but no text
    gets smaller than designed. Sizes keep their order, and a browser zoom
    that switches to this layout never makes a text smaller."""
    return max(size, READABLE_SIZE + (size - smallest) / 2)


def number(value):
    return f"{value:g}"


def reading_rows(widgets):
    """The widgets in rows, top to bottom, each row left to right: a widget
    whose top is above the bottom of the row so far joins it."""
    rows = []
    bottom = None
    for widget in sorted(widgets, key=lambda widget: geometry(widget)[1]):
        _, top, _, height = geometry(widget)
        if rows and top < bottom:
            rows[-1].append(widget)
            bottom = max(bottom, top + height)
        else:
            rows.append([widget])
            bottom = top + height
    return [sorted(row, key=lambda widget: geometry(widget)[0]) for row in rows]


def is_subscript(widget, left):
    """Whether `widget` is set as a subscript of its left neighbour: it touches
    it and its top is below the neighbour's middle."""
    x, y, _, _ = geometry(widget)
    left_x, left_y, left_width, left_height = geometry(left)
    return x <= left_x + left_width and 2 * y > 2 * left_y + left_height


def terms(row):
    """The row's controls, each with its subscripts: a list of lists."""
    found = []
    for widget in row:
        if found and is_subscript(widget, found[-1][-1]):
            found[-1].append(widget)
        else:
            found.append([widget])
    return found


def measures(row):
    """The row's controls, a field with the label after it (its unit)
    together: a list of lists."""
    found = []
    for widget in row:
        if found and widget["className"] == "QLabel" and found[-1][-1]["className"] in FIELDS:
            found[-1].append(widget)
        else:
            found.append([widget])
    return found


def bracket(term):
    first = term[0]
    return text_of(first, "text") if first["className"] == "QLabel" else None


class Window:
    def __init__(self, layout, smallest_size, dialog=False):
        self.widgets = layout["widgets"]
        self.name = layout["name"]
        self.caption = layout["caption"]
        self.width, self.height = layout["width"], layout["height"]
        self.smallest_size = smallest_size
        # A dialog gives the focus to its first control in the layout's tab
        # order when it opens, as the desktop window does.
        stops = layout["tabstops"]
        self.first_stop = stops[0] if dialog and stops else None

    def children(self, parent):
        """The widgets right inside the widget named `parent` (None: the
        form), in the layout's order."""
        return [widget for widget in self.widgets if widget["parent"] == parent]

    def id(self, widget):
        return f"{self.name}-{widget.get('name')}"

    def style(self, widget):
        """The designed geometry and font size as custom properties, the face
        and weight as they are."""
        left, top, width, height = geometry(widget)
        rules = [f"--x:{left}px", f"--y:{top}px", f"--w:{width}px", f"--h:{height}px"]
        size = font_size(widget)
        if size is not None:
            reflowed = reflowed_size(size, self.smallest_size)
            rules += [f"--size:{size}px", f"--reflowed-size:{number(reflowed)}px",
                      f"--ems:{number(round(width / size, 3))}"]
        if widget.get("bold"):
            rules.append("font-weight:bold")
        family = widget.get("family")
        if family:
            rules.append(f"font-family:&quot;{html.escape(family)}&quot;, {html.escape(DESIGN_FONTS)}")
        return ";".join(rules)

    def hint_id(self, widget):
        return f"{self.id(widget)}-hint"

    def common(self, widget, kind_class):
        """id, class, style, tab order, accessible name and description."""
        ident = self.id(widget)
        attributes = f' id="{ident}" class="control {kind_class}" style="{self.style(widget)}"'
        if widget.get("focusPolicy") in ("Qt::ClickFocus", "Qt::NoFocus"):
            attributes += ' tabindex="-1"'
        if widget.get("name") == self.first_stop:
            attributes += " autofocus"
        name = text_of(widget, "accessibleName")
        if name:
            attributes += f' aria-label="{html.escape(name)}"'
        described = []
        if text_of(widget, "toolTip"):
            described.append(self.hint_id(widget))
        description = text_of(widget, "accessibleDescription")
        extra = ""
        if description:
            described.append(f"{ident}-description")
            extra = f'<span id="{ident}-description" hidden>{html.escape(description)}</span>'
        if described:
            attributes += f' aria-describedby="{" ".join(described)}"'
        return attributes, extra

    def control(self, widget, depth, captions):
        """The HTML of one control; `captions` maps a caption label to the
        field it captions."""
        kind = widget["className"]
        indent = "  " * depth
        if kind == "QLineEdit":
            attributes, extra = self.common(widget, "field")
            mode = "".join(INPUT_MODES.get(hint, "") for hint in widget.get("inputMethodHints", []))
            value = html.escape(text_of(widget, "text") or "")
            return (f'{indent}<input type="text"{attributes}{mode} value="{value}" autocomplete="off" '
                    f'autocorrect="off" autocapitalize="off" spellcheck="false">{extra}')
        if kind == "QPlainTextEdit":
            attributes, extra = self.common(widget, "log")
            text = html.escape(text_of(widget, "plainText") or "")
            return (f'{indent}<div{attributes} role="textbox" aria-multiline="true" aria-readonly="true" '
                    f'tabindex="0">{text}</div>{extra}')
        if kind == "QPushButton":
            attributes, extra = self.common(widget, "push")
            return f'{indent}<button type="button"{attributes}>{html.escape(text_of(widget, "text"))}</button>{extra}'
        if kind == "QLabel":
            text = html.escape(text_of(widget, "text"))
            field = captions.get(widget.get("name"))
            if field is not None:
                attributes, _ = self.common(widget, "label caption")
                return f'{indent}<label{attributes} for="{self.id(field)}">{text}</label>'
            attributes, _ = self.common(widget, "label")
            return f'{indent}<span{attributes}>{text}</span>'
        if kind == "QGroupBox":
            attributes, extra = self.common(widget, "group-box")
            return (f'{indent}<fieldset{attributes}>\n{indent}  <legend>{html.escape(text_of(widget, "title"))}</legend>\n'
                    f'{self.rows(self.children(widget["name"]), depth + 1)}\n{indent}</fieldset>{extra}')
        raise SystemExit(f"web-page: {self.id(widget)}: no HTML control for {kind}")

    def hint(self, widget, indent):
        """The layout's tooltip as a hint that web/hints.js shows on focus, on
        a mouse pause and on a long press. Every hint of a window is written
        in its title bar, over the caption, where it covers no control and
        moves none: the title bar keeps the height of its tallest hint."""
        duration = widget.get("toolTipDuration")
        duration = f' data-duration="{duration}"' if duration is not None else ""
        return (f'{indent}<span id="{self.hint_id(widget)}" class="hint" role="tooltip" '
                f'data-for="{self.id(widget)}"{duration}>{html.escape(text_of(widget, "toolTip"))}</span>')

    def titlebar(self, heading, depth, close=None):
        """The window's title bar: its caption as a heading, its hints, and a
        close box when `close` names it."""
        indent = "  " * depth
        out = [f'{indent}<div class="titlebar">',
               f'{indent}  <{heading} id="{self.name}-caption">{html.escape(self.caption)}</{heading}>']
        out += [self.hint(widget, indent + "  ") for widget in self.widgets if text_of(widget, "toolTip")]
        if close:
            out.append(f'{indent}  <button type="button" id="{self.name}-close" class="close" '
                       f'aria-label="{html.escape(close)}">×</button>')
        out.append(f"{indent}</div>")
        return "\n".join(out)

    def rows(self, widgets, depth):
        indent = "  " * depth
        out = []
        for row in reading_rows(widgets):
            # A label followed by a field captions it, unless it follows a
            # field itself: then it is that field's unit.
            captions = {label.get("name"): field
                        for before, label, field in zip([None] + row, row, row[1:])
                        if label["className"] == "QLabel" and field["className"] in FIELDS
                        and (before is None or before["className"] not in FIELDS)}
            row_terms = terms(row)
            formula = any(len(term) > 1 for term in row_terms)
            out.append(f'{indent}<div class="row{" formula" if formula else ""}">')
            if formula:
                out += self.terms(row_terms, depth + 1, captions)
            else:
                for measure in measures(row):
                    out += self.term(measure, depth + 1, captions, "measure")
            out.append(f"{indent}</div>")
        return "\n".join(out)

    def terms(self, row_terms, depth, captions):
        """The HTML of a row's terms: a term of one control is the control
        itself, one with subscripts a span; a bracketed group a span holding
        its opening bracket, its terms and its closing term."""
        indent = "  " * depth
        out = []
        group = None
        for term in row_terms:
            if bracket(term) == "(":
                group = [term]
                continue
            if group is None:
                out += self.term(term, depth, captions)
                continue
            group.append(term)
            if bracket(term) == ")":
                out.append(f'{indent}<span class="group">')
                out += self.term(group[0], depth + 1, captions)
                out.append(f'{indent}  <span class="terms">')
                for inner in group[1:-1]:
                    out += self.term(inner, depth + 2, captions)
                out.append(f"{indent}  </span>")
                out += self.term(group[-1], depth + 1, captions)
                out.append(f"{indent}</span>")
                group = None
        if group is not None:
            raise SystemExit(f"web-page: {self.name}: a \"(\" label with no \")\" after it in its row")
        return out

    def term(self, term, depth, captions, kind="term"):
        if len(term) == 1:
            return [self.control(term[0], depth, captions)]
        indent = "  " * depth
        return ([f'{indent}<span class="{kind}">'] + [self.control(widget, depth + 1, captions) for widget in term]
                + [f"{indent}</span>"])

    def controls(self, depth):
        return self.rows(self.children(None), depth)

    def window(self, depth):
        """The window's controls, and its live region, a status where
        view.js writes the result of a validation for a screen reader to
        say."""
        indent = "  " * depth
        return (f'{indent}<div class="window" style="--width:{self.width}px;--height:{self.height}px">\n'
                f"{self.controls(depth + 1)}\n"
                f'{indent}  <p id="{self.name}-announcement" class="announcement" role="status" aria-live="polite"></p>\n'
                f"{indent}</div>")

    def designed(self, css):
        return (css.replace("@FRAME@", f"#{self.name}:not(.reflowed)").replace("@WINDOW@", f"#{self.name}")
                .replace("@WIDTH@", str(self.width)))


def smallest_font_size(layouts):
    sizes = [font_size(widget) for layout in layouts for widget in [layout["form"], *layout["widgets"]]]
    return min(size for size in sizes if size is not None)


def main(template, designed_css, layouts_path, source, output):
    with open(layouts_path, encoding="utf-8") as file:
        layouts = json.load(file)
    smallest = smallest_font_size([layouts["form2"], layouts["form1"]])
    form2, form1 = Window(layouts["form2"], smallest), Window(layouts["form1"], smallest, dialog=True)
    main_window = (f'<div id="Form2" class="frame">\n{form2.titlebar("h1", 3)}\n'
                   f'{form2.window(3)}\n    </div>')
    dialog = (f'<dialog id="Form1" class="frame" aria-labelledby="Form1-caption">\n'
              f'{form1.titlebar("h2", 2, close="fermer")}\n'
              f'{form1.window(2)}\n  </dialog>')
    css = open(designed_css, encoding="utf-8").read()
    page = open(template, encoding="utf-8").read()
    for key, value in (("@TITLE@", html.escape(form2.caption)),
                       ("@DESIGNED@", form2.designed(css) + form1.designed(css)),
                       ("@FORM2@", main_window), ("@FORM1@", dialog), ("@SOURCE@", html.escape(source))):
        page = page.replace(key, value)
    with open(output, "w", encoding="utf-8") as out:
        out.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
