#!/usr/bin/env python3
"""Reads the windows' Designer layouts into one JSON file, the one reading of
them that the web page's generator (page.py), the web tests and the desktop's
window-manager test share; the build writes it (a CMake custom command).

    tools/web/layouts.py OUTPUT LAYOUT.ui...

OUTPUT holds an object with one layout for each LAYOUT.ui, by its file's
stem ("form2"):

    name        the form's object name ("Form2")
    caption     its windowTitle
    width, height   its size
    form        the form's own properties
    tabstops    the object names of its <tabstops>, in order
    widgets     every widget inside it, in document order (a group box
                before what it holds): className, name, parent (the object
                name of the widget around it, null at the form's level)
                and its properties

A property is its value: a rect {x, y, width, height}, a string, a number, a
bool, an enum's name, a set's list of names; a font gives `family` and
`bold` where it sets them.
"""
import json
import pathlib
import sys
import xml.etree.ElementTree as tree


def value(element):
    """The value of a property's element, or None for a kind not read."""
    if element.tag == "rect":
        return {key: int(element.findtext(key)) for key in ("x", "y", "width", "height")}
    if element.tag == "string":
        return element.text or ""
    if element.tag == "number":
        return int(element.text)
    if element.tag == "bool":
        return element.text == "true"
    if element.tag == "enum":
        return element.text
    if element.tag == "set":
        return element.text.split("|")
    return None


def properties(widget):
    found = {}
    for prop in widget.findall("property"):
        name, (element,) = prop.get("name"), list(prop)
        if name == "font":
            if element.findtext("family"):
                found["family"] = element.findtext("family")
            if element.findtext("bold") is not None:
                found["bold"] = element.findtext("bold") == "true"
        elif value(element) is not None:
            found[name] = value(element)
    return found


def widgets(parent, parent_name):
    for widget in parent.findall("widget"):
        yield {"className": widget.get("class"), "name": widget.get("name"), "parent": parent_name,
               **properties(widget)}
        yield from widgets(widget, widget.get("name"))


def layout(path):
    root = tree.parse(path).getroot()
    form = root.find("widget")
    own = properties(form)
    return {"name": form.get("name"), "caption": own.get("windowTitle"),
            "width": own["geometry"]["width"], "height": own["geometry"]["height"], "form": own,
            "tabstops": [stop.text for stop in root.findall("tabstops/tabstop")],
            "widgets": list(widgets(form, None))}


def main(output, *paths):
    layouts = {pathlib.Path(path).stem: layout(path) for path in paths}
    pathlib.Path(output).write_text(json.dumps(layouts, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
