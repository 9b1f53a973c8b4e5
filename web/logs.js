// The windows' logs (the layouts' QPlainTextEdit), which the core writes line
// by line: each line is a block of its own, so that a line the log's width
// wraps keeps a hanging indent, and a line of underscores, a rule, shows as
// one rule across the log on a narrow screen rather than wrapped into rules
// of different lengths. The text itself is the core's lines: the log's
// `value` gives and takes it, lines joined by newlines, as a text area's
// does, and copying from the log gives those lines exactly, whatever the
// screen shows. Ctrl+A selects the log's text alone.

const isRule = line => /^_+ *$/.test(line);

function lineElement(line) {
  const element = document.createElement("div");
  element.className = isRule(line) ? "line rule" : "line";
  element.textContent = line;
  return element;
}

// Makes the element `log` a log of the lines its text holds; returns it,
// with appendLine(line), which adds a line at the end and shows it.
export function startLog(log) {
  let lines = [];
  const show = text => {
    lines = text === "" ? [] : text.split("\n");
    log.replaceChildren(...lines.map(lineElement));
  };
  show(log.textContent);
  Object.defineProperty(log, "value", {
    get: () => lines.join("\n"),
    set: text => show(String(text)),
  });
  log.appendLine = line => {
    lines.push(line);
    log.append(lineElement(line));
    log.scrollTop = log.scrollHeight;
  };

  // The place in the text of a point of the selection inside the log.
  const textOffset = (node, offset) => {
    let line = node, index;
    if (node === log) {
      index = offset;
      offset = 0;
    } else {
      while (line.parentNode !== log)
        line = line.parentNode;
      index = [...log.children].indexOf(line);
      if (node.nodeType !== Node.TEXT_NODE)
        offset = offset > 0 ? lines[index].length : 0;
    }
    return lines.slice(0, index).reduce((sum, text) => sum + text.length + 1, 0) + offset;
  };
  log.addEventListener("copy", event => {
    const selection = document.getSelection();
    if (!selection || selection.rangeCount === 0)
      return;
    const range = selection.getRangeAt(0);
    if (!log.contains(range.startContainer) || !log.contains(range.endContainer))
      return;
    const text = log.value.slice(textOffset(range.startContainer, range.startOffset),
                                 textOffset(range.endContainer, range.endOffset));
    event.clipboardData.setData("text/plain", text);
    event.preventDefault();
  });
  log.addEventListener("keydown", event => {
    if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === "a") {
      event.preventDefault();
      document.getSelection().selectAllChildren(log);
    }
  });
  return log;
}
