# The commands of a document that the tests run as they are written there:
# the lines of the fenced code block that follows the line
# "<!-- tested: NAME -->" in FILE, without the block's indentation. Fails
# when FILE has no such block.
doc_block() { # file, name
  awk -v marker="<!-- tested: $2 -->" '
    { line = $0; sub(/^[ \t]+/, "", line) }
    !found && line == marker { found = 1; next }
    found && !inside && line ~ /^```/ { inside = 1; indent = match($0, /[^ \t]/) - 1; next }
    inside && line ~ /^```/ { done = 1; exit }
    inside { print substr($0, indent + 1) }
    END { exit !done }' "$1" ||
    { echo "$1 has no code block marked '<!-- tested: $2 -->'" >&2; return 1; }
}
