#!/usr/bin/python3
"""The installation guide as a web page, for the web site and its zip.

    guide-html.py GUIDE.md FILES OUT.html

GUIDE.md is docs/guide-installation.md; FILES, one path a line, is the list
of the site's files, which replaces the part of the guide between the lines
"<!-- site-files -->" and "<!-- /site-files -->", so that the list the guide
gives is always the site's own. The developers' markers of the tested
blocks ("<!-- tested: NAME -->") are left out, and Debian's python3-markdown
writes the HTML: the same guide and list give the same bytes.

It fails, saying where, when the French prose breaks a line where it must
not: an ordinary space before ":", ";", "!" or "?", or inside « », where
French typography puts a non-breaking one (code is left as it is); and when
a block of commands is not marked as tested: the tests run every block as
written, but the PowerShell ones, which need Windows itself.
"""
import html
import re
import sys

import markdown

BEGIN, END = "<!-- site-files -->", "<!-- /site-files -->"

STYLE = """
    body { margin: 0 auto; padding: 1em; max-width: 46em; font-family: "Liberation Sans", Arial, sans-serif;
           line-height: 1.5; color: #202020; }
    h1, h2, h3 { line-height: 1.25; }
    code, pre { font-family: "Liberation Mono", monospace; background: #f0f0f0; }
    code { padding: 0 0.2em; overflow-wrap: anywhere; }
    pre { padding: 0.6em; overflow-x: auto; }
    pre code { padding: 0; }
    table { border-collapse: collapse; }
    th, td { border: 1px solid #a0a0a0; padding: 0.3em 0.5em; text-align: left; vertical-align: top; }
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
    """Line numbers of the code blocks, PowerShell's aside, without a tested marker before them."""
    untested, fenced, previous = [], False, ""
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if stripped.startswith("```"):
            if not fenced and stripped != "```powershell" and not previous.startswith("<!-- tested: "):
                untested.append(number)
            fenced = not fenced
        if stripped:
            previous = stripped
    return untested


def with_site_files(text, files):
    begin, end = text.find(BEGIN), text.find(END)
    if begin < 0 or end < begin:
        sys.exit(f"guide-html: the guide has no part between {BEGIN} and {END} for the list of the site's files")
    listing = "".join(f"- `{name}`\n" for name in files)
    return text[:begin] + listing + text[end + len(END):]


def main(guide, files_list, out):
    text = open(guide, encoding="utf-8").read()
    faults = typography_faults(text.split("\n"))
    if faults:
        for number, excerpt in faults:
            print(f"{guide}:{number}: an ordinary space where French typography wants a non-breaking one: "
                  f"{excerpt!r}", file=sys.stderr)
        sys.exit(1)
    untested = untested_blocks(text.split("\n"))
    if untested:
        sys.exit(f"guide-html: {guide}: the code blocks at lines {', '.join(map(str, untested))} have no "
                 "<!-- tested: NAME --> marker before them, which a test must run")
    files = [line for line in open(files_list, encoding="utf-8").read().split("\n") if line]
    text = with_site_files(text, files)
    text = re.sub(r"^[ \t]*<!-- tested: [^>]* -->\n", "", text, flags=re.MULTILINE)
    if "<!--" in text:
        sys.exit(f"guide-html: {guide} has an HTML comment other than the tested blocks' markers")
    title = re.search(r"^# (.+)$", text, flags=re.MULTILINE)
    if not title:
        sys.exit(f"guide-html: {guide} has no title (a first-level heading)")
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"], output_format="html")
    page = (f'<!DOCTYPE html>\n<html lang="fr">\n<head>\n  <meta charset="utf-8">\n'
            f'  <meta name="viewport" content="width=device-width, initial-scale=1">\n'
            f"  <title>{html.escape(title[1])}</title>\n  <style>{STYLE}  </style>\n</head>\n"
            f"<body>\n<main>\n{body}\n</main>\n</body>\n</html>\n")
    open(out, "w", encoding="utf-8", newline="\n").write(page)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
