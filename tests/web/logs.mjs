// Logs of the programs the web tests start (web servers, WebDriver): each
// writes into a file of its own under build/logs (DOSIVANE_LOGS, which
// tools/lib/wait.sh sets), and a wait that gives up shows its last lines.
import { mkdirSync, openSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

const folder = process.env.DOSIVANE_LOGS || path.join(tmpdir(), "dosivane-logs");

// A new log file NAME.log (NAME.2.log and so on when taken), open for writing:
// `fd` for a child's output, `path`, and `tail()`, the text of its last lines
// for an error message.
export function openLog(name) {
  mkdirSync(folder, { recursive: true });
  for (let count = 1; ; ++count) {
    const file = path.join(folder, count === 1 ? `${name}.log` : `${name}.${count}.log`);
    try {
      const fd = openSync(file, "wx");
      return {
        fd,
        path: file,
        tail: (lines = 20) => `the last lines of ${file}:\n` +
          readFileSync(file, "utf8").trimEnd().split("\n").slice(-lines).map(line => `  ${line}`).join("\n"),
      };
    } catch (error) {
      if (error.code !== "EEXIST")
        throw error;
    }
  }
}
