// The programs the web tests start (web servers, browsers, WebDriver), and
// their logs: each writes into a file of its own under build/logs
// (DOSIVANE_LOGS, which tools/lib/wait.sh sets), and a wait that gives up
// shows its last lines. Every program started is stopped by its process.
import { spawn } from "node:child_process";
import { closeSync, mkdirSync, mkdtempSync, openSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

// Screenshots go there.
export const artifacts = process.env.DOSIVANE_ARTIFACTS || mkdtempSync(path.join(tmpdir(), "dosivane-web-"));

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

// Every wait of the tests has a deadline that holds on a loaded machine;
// DOSIVANE_WAIT_SCALE multiplies them all (2 doubles each).
const waitScale = Number(process.env.DOSIVANE_WAIT_SCALE) > 0 ? Number(process.env.DOSIVANE_WAIT_SCALE) : 1;
export const scaled = milliseconds => milliseconds * waitScale;

// Stops a child process by its id and waits until it has ended; a process
// that never started, or has ended already, is left alone.
export function stopProcess(child) {
  return new Promise(resolve => {
    if (!child || child.pid === undefined || child.exitCode !== null || child.signalCode !== null)
      return resolve();
    child.once("exit", () => resolve());
    child.kill();
  });
}

// A static server for `folder` on a free local port: Python's http.server,
// as the README tells a teacher to try the site, run with a watchdog that
// ends it once the end of its standard input that this process holds is
// closed, so that it never outlives the tests, whichever way they end.
// Waits (60 s, scaled) for it to tell its port; a server that does not is
// stopped, and the error names what was awaited and shows the server's log.
const watchedServer = "import os, runpy, sys, threading\n" +
  "threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()\n" +
  "sys.argv[0] = 'http.server'\n" +
  "runpy.run_module('http.server', run_name='__main__', alter_sys=True)\n";

export async function serve(folder) {
  const log = openLog("web-server");
  const server = spawn("python3", ["-u", "-c", watchedServer, "0", "--bind", "127.0.0.1", "--directory", folder],
                       { stdio: ["pipe", "pipe", log.fd] });
  closeSync(log.fd);
  const timeout = scaled(60_000);
  let port;
  try {
    port = await new Promise((resolve, reject) => {
      let output = "";
      const timer = setTimeout(() => reject(new Error(
        `waited ${timeout / 1000} s for python's web server (process ${server.pid}) to print "port N" on its ` +
        `standard output; it printed ${JSON.stringify(output)}; ${log.tail()}`)), timeout);
      server.stdout.on("data", chunk => {
        output += chunk;
        const match = /port (\d+)/.exec(output);
        if (match) {
          clearTimeout(timer);
          resolve(Number(match[1]));
        }
      });
      server.once("error", failure => {
        clearTimeout(timer);
        reject(new Error(`python's web server could not be started: ${failure.message}`));
      });
      server.once("exit", (code, signal) => {
        clearTimeout(timer);
        reject(new Error(`the web server ended with ${signal ?? `code ${code}`} before it told its port; ${log.tail()}`));
      });
    });
  } catch (failure) {
    await stopProcess(server);
    throw failure;
  }
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => stopProcess(server),
  };
}
