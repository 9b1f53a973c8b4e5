#!/usr/bin/python3
"""A French document of docs/ as a web page, for the web site and its zip.

    guide-html.py DOC.md OUT.html [--site-files FILES] [--contact CONTACT]

DOC.md is docs/guide-installation.md, docs/declaration-accessibilite.md or
docs/lecteur-ecran.md. A part of it between the lines "<!-- NAME -->" and
"<!-- /NAME -->" is written at build time from what the command line gives:
"site-files" from FILES, one path a line, the list of the site's files, so
that the list the guide gives is always the site's own; "contact" from
CONTACT, "NAME <ADDRESS>" (DOSIVANE_CONTACT in CMakeLists.txt), as the
address to write to. A part without its option, or an option without its
part, fails. A link to another document of docs/ ("lecteur-ecran.md") leads
to its web page ("lecteur-ecran.html"), published beside it. The developers'
markers of the tested blocks ("<!-- tested: NAME -->") are left out, and
Debian's python3-markdown writes the HTML, with the site's icon and each
table in a frame that scrolls sideways on a narrow screen: the same document
and parts give the same bytes.

It fails, saying where, when the French prose breaks a line where it must
not: an ordinary space before ":", ";", "!" or "?", or inside « », where
French typography puts a non-breaking one (code is left as it is); and when
a block of commands is not marked as tested: the tests run every block as
written, but the PowerShell ones, which need Windows itself, and the text
ones, which are not commands (a transcript).
"""
import html
import re
import sys

import markdown

PART = re.compile(r"^<!-- ([a-z-]+) -->\n(.*?)^<!-- /\1 -->$", flags=re.MULTILINE | re.DOTALL)

STYLE = """
    body { margin: 0 auto; padding: 1em; max-width: 46em; font-family: "Liberation Sans", Arial, sans-serif;
           line-height: 1.5; color: #202020; background: #fff; }
    h1, h2, h3 { line-height: 1.25; }
    code, pre { font-family: "Liberation Mono", monospace; background: #f0f0f0; }
    code { padding: 0 0.2em; overflow-wrap: anywhere; }
    pre { padding: 0.6em; white-space: pre-wrap; overflow-wrap: anywhere; }
    pre code { padding: 0; }
    table { border-collapse: collapse; }
    th, td { border: 1px solid #a0a0a0; padding: 0.3em 0.5em; text-align: left; vertical-align: top; }
    .table { overflow-x: auto; }
    .table:focus-visible { outline: 2px solid #0066cc; outline-offset: 2px; }
"""


def typography_faults(lines):
    """(line number, text) of each breaking space French typography forbids."""
    faults, fenced = [], False
    for number, line in enumerate(lines, 1):
        stripped = line.lstrip()
        if stripped.startswith("```"):
            fenced = not fenced
            continue
        if fenced or stripped.startswith("<!--"):
            continue
        prose = re.sub(r"`[^`]*`", "", line)
        for match in re.finditer(r" [:;!?](?=\s|$)|« | »", prose):
            faults.append((number, prose[max(0, match.start() - 30):match.end() + 10]))
    return faults


def untested_blocks(lines):
    """Line numbers of the code blocks, PowerShell's and text aside, without a tested marker before them."""
    untested, fenced, previous = [], False, ""
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if stripped.startswith("```"):
            if (not fenced and stripped not in ("```powershell", "```text")
                    and not previous.startswith("<!-- tested: ")):
                untested.append(number)
            fenced = not fenced
        if stripped:
            previous = stripped
    return untested


def site_files(files_list):
    files = [line for line in open(files_list, encoding="utf-8").read().split("\n") if line]
    return "".join(f"- `{name}`\n" for name in files)


def contact(text):
    address = re.fullmatch(r".+ <([^<>@\s]+@[^<>\s]+)>", text)
    if not address:
        sys.exit(f"guide-html: the contact, {text!r}, is not of the form 'NAME <ADDRESS>'")
    return f"[{address[1]}](mailto:{address[1]})\n"


PARTS = {"--site-files": ("site-files", site_files), "--contact": ("contact", contact)}


def with_parts(document, text, options):
    """The text with each part written from its option, which it must have."""
    given = {PARTS[option][0]: PARTS[option][1](value) for option, value in options.items()}
    found = {match[1] for match in PART.finditer(text)}
    for name in found - given.keys():
        sys.exit(f"guide-html: {document} has a part <!-- {name} --> that no option writes")
    for name in given.keys() - found:
        sys.exit(f"guide-html: {document} has no part between <!-- {name} --> and <!-- /{name} --> to write")
    return PART.sub(lambda match: given[match[1]], text)


def main(document, out, options):
    text = open(document, encoding="utf-8").read()
    faults = typography_faults(text.split("\n"))
    if faults:
        for number, excerpt in faults:
            print(f"{document}:{number}: an ordinary space where French typography wants a non-breaking one: "
                  f"{excerpt!r}", file=sys.stderr)
        sys.exit(1)
    untested = untested_blocks(text.split("\n"))
    if untested:
        sys.exit(f"guide-html: {document}: the code blocks at lines {', '.join(map(str, untested))} have no "
                 "<!-- tested: NAME --> marker before them, which a test must run")
    text = with_parts(document, text, options)
    text = re.sub(r"^[ \t]*<!-- tested: [^>]* -->\n", "", text, flags=re.MULTILINE)
    if "<!--" in text:
        sys.exit(f"guide-html: {document} has an HTML comment other than its parts and the tested blocks' markers")
    text = re.sub(r"\]\(([\w-]+)\.md(#[^)]*)?\)", r"](\1.html\2)", text)
    title = re.search(r"^# (.+)$", text, flags=re.MULTILINE)
    if not title:
        sys.exit(f"guide-html: {document} has no title (a first-level heading)")
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"], output_format="html")
    # A table wider than a phone scrolls sideways in a frame of its own,
    # which the keyboard can focus to scroll it, rather than the whole page.
    body = body.replace("<table>", '<div class="table" tabindex="0">\n<table>').replace("</table>", "</table>\n</div>")
    page = (f'<!DOCTYPE html>\n<html lang="fr">\n<head>\n  <meta charset="utf-8">\n'
            f'  <meta name="viewport" content="width=device-width, initial-scale=1">\n'
            f'  <link rel="icon" type="image/svg+xml" href="dosivane.svg">\n'
            f"  <title>{html.escape(title[1])}</title>\n  <style>{STYLE}  </style>\n</head>\n"
            f"<body>\n<main>\n{body}\n</main>\n</body>\n</html>\n")
    open(out, "w", encoding="utf-8", newline="\n").write(page)


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if len(arguments) not in (2, 4, 6) or any(option not in PARTS for option in arguments[2::2]):
        sys.exit(__doc__)
    main(arguments[0], arguments[1], dict(zip(arguments[2::2], arguments[3::2])))
