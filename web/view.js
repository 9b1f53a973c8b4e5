// The web page's view of Dosivane's two windows. The page's controls come
// from the windows' layouts (tools/web/page.py); what each button does comes
// from the core (dosivane.js, WebAssembly), which answers a handler with the
// steps the desktop window would take, in order. This file plays them: it
// writes fields and log lines, and shows each box as a modal dialog, going on
// with the next step only once the box is closed, as the desktop does when
// its box returns.
import { showBox } from "./boxes.js";
import { startCalculator } from "./calculator.js";
import { startHints } from "./hints.js";
import { startLog } from "./logs.js";

const root = document.documentElement;
const control = (window, name) => document.getElementById(`${window}-${name}`);
const form1 = document.getElementById("Form1");

// The molar-mass window's eleven fields, in the order the core takes them:
// the five symbols, the five counts, the multiplier.
const formulaFields = ["Edit1", "Edit3", "Edit5", "Edit7", "Edit10",
                       "Edit2", "Edit4", "Edit6", "Edit8", "Edit11", "Edit12"];

// How each window writes the steps of the core's answers.
const form2Steps = {
  line: step => control("Form2", "aide").appendLine(step.text),
  clearLog: () => { control("Form2", "aide").value = ""; },
  mass: step => {
    control("Form2", "Edit24").value = step.scientific;
    control("Form2", "Edit25").value = step.decimal;
  },
  clearFields: () => {
    for (const name of ["Edit21", "Edit22", "Edit23", "Edit24", "Edit25"])
      control("Form2", name).value = "";
  },
};
const form1Steps = {
  line: step => control("Form1", "Memo1").appendLine(step.text),
  clearLog: () => { control("Form1", "Memo1").value = ""; },
  formula: step => formulaFields.forEach((name, index) => { control("Form1", name).value = step.texts[index]; }),
  total: step => { control("Form1", "Edit9").value = step.text; },
};

// The page's first script has already said what this browser lacks, if
// anything.
if (root.dataset.state === "loading")
  start();

function start() {
  keepDesignedLayoutsWhole();
  startHints(document);
  for (const log of document.querySelectorAll(".window .log"))
    startLog(log);
  const core = loadCore();
  const handlers = windowHandlers();
  const queue = handlerQueues(core);
  for (const [window, buttons] of Object.entries(handlers))
    for (const [name, handler] of Object.entries(buttons))
      control(window, name).addEventListener("click", () => queue(window, handler));
  document.getElementById("Form1-close").addEventListener("click", () => form1.close());
  document.getElementById("end-restart").addEventListener("click", () => location.reload());
}

// Loads the core: a promise of { module, solution, molarMass, calculator },
// the page ready once it settles, or of nothing when the core cannot start,
// which the page says instead of its windows.
function loadCore() {
  return createDosivane({ locateFile: file => file }).then(module => {
    const loaded = {
      module,
      solution: new module.SolutionWindow(),
      molarMass: new module.MolarMassWindow(),
      calculator: startCalculator(module),
    };
    root.dataset.state = "ready";
    // The site works offline once a first visit has kept its files.
    if ("serviceWorker" in navigator)
      navigator.serviceWorker.register("service-worker.js").catch(() => {});
    return loaded;
  }, () => showOnly("start-failure"));
}

// Hides the windows and shows one of the page's texts instead.
function showOnly(section) {
  if (form1.open)
    form1.close();
  document.getElementById("Form2").hidden = true;
  document.getElementById(section).hidden = false;
  root.dataset.state = section;
}

// Each window's handlers run one after the other, a click before the core is
// loaded once it is. The molar-mass window's handlers have a queue of their
// own: they run while the main window's handler that opened it waits for it
// to close. A failure of the page itself is shown in the error box, as one
// that escapes a desktop handler is. Returns queue(window, handler), which
// runs `handler(core)` in its turn.
function handlerQueues(core) {
  const queues = { Form2: core, Form1: core };
  return (window, handler) => {
    queues[window] = queues[window].then(() => core).then(handler).catch(async failure => {
      const loaded = await core;
      if (loaded)
        await showBox("error", loaded.module.uncaughtFailureText(String(failure && failure.message || failure)));
    });
  };
}

// Plays a handler's steps in order; `apply` writes the window's fields.
async function play(steps, apply) {
  for (const step of steps) {
    if (step.op === "box")
      await showBox(step.kind, step.text);
    else
      apply[step.op](step);
  }
}

// Plays a validation's steps; one that shows a result says it to a screen
// reader: the result row as it reads, its label, its fields' values and
// their units, into the window's live region.
async function validate(window, steps, apply, result) {
  await play(steps, apply);
  if (!steps.some(step => step.op === "mass" || step.op === "total"))
    return;
  const row = control(window, result).closest(".row");
  const text = [...row.querySelectorAll(".control")]
    .map(element => element.localName === "input" ? element.value : element.textContent).join(" ");
  const region = document.getElementById(`${window}-announcement`);
  // Emptied first, so that the same result is said again.
  region.textContent = "";
  setTimeout(() => { region.textContent = text; }, 100);
}

// Opens the molar-mass window; settles once it is closed.
function openMolarMassWindow() {
  return new Promise(resolve => {
    form1.addEventListener("close", resolve, { once: true });
    form1.showModal();
  });
}

// What each button of each window does, by its name in the layout: a
// function of the loaded core.
function windowHandlers() {
  const field = (window, name) => control(window, name).value;
  // A page cannot start the device's calculator: both calculator buttons
  // open the page's own.
  const openCalculator = ({ calculator }) => calculator.open();
  return {
    Form2: {
      Button25: ({ solution }) => validate("Form2", solution.validate(field("Form2", "Edit22"), field("Form2", "Edit21"),
                                                                      field("Form2", "Edit23")), form2Steps, "Edit25"),
      Button31: ({ solution }) => play(solution.reset(), form2Steps),
      Button21: openMolarMassWindow,
      Button22: async ({ module }) => {
        await showBox("plain", module.authorCredit());
        // A page cannot close itself: it says the program has ended instead.
        showOnly("end");
      },
      Button52: openCalculator,
    },
    Form1: {
      Button2: ({ molarMass }) => validate("Form1", molarMass.validate(formulaFields.map(name => field("Form1", name))),
                                           form1Steps, "Edit9"),
      Button1: ({ molarMass }) => play(molarMass.reset(), form1Steps),
      Button3: async ({ module }) => {
        await showBox("plain", module.authorCredit());
        form1.close();
      },
      Button4: ({ module }) => showBox("plain", module.aboutText()),
      Button53: openCalculator,
    },
  };
}

// A window keeps its designed geometry while its texts fit it: once a label,
// button or group box title widens over another control, or its text grows
// taller than its box (a reader's own text spacing, a larger font), the
// window is marked "reflowed" and takes the one-column layout, until the
// viewport's width changes or a font has loaded.
function keepDesignedLayoutsWhole() {
  for (const frame of [document.getElementById("Form2"), form1]) {
    const width = parseFloat(frame.querySelector(".window").style.getPropertyValue("--width"));
    const designed = matchMedia(`(min-width: ${width}px)`);
    let awaitingFonts = false;
    const check = () => {
      frame.classList.remove("reflowed");
      if (designed.matches && frame.getClientRects().length > 0 && !fitsDesignedGeometry(frame))
        frame.classList.add("reflowed");
      // Measured while a font was still loading, the texts were laid out in
      // a fallback font: the check is made again once the fonts are ready
      // (WebKit does not always send "loadingdone"), at the next frame and
      // once at a time. WebKit may give an already settled `ready` while a
      // font loads: a check chained straight to it would run again and
      // again in the same task, and the font, whose load needs the next
      // tasks, would never arrive.
      if (document.fonts.status === "loading" && !awaitingFonts) {
        awaitingFonts = true;
        document.fonts.ready.then(() => requestAnimationFrame(() => {
          awaitingFonts = false;
          check();
        }));
      }
    };
    designed.addEventListener("change", check);
    // A font that arrives late (the carried web font) changes every width:
    // the check is made again whenever a font has loaded.
    document.fonts.ready.then(check);
    document.fonts.addEventListener("loadingdone", check);
    const observer = new ResizeObserver(() => {
      if (!frame.classList.contains("reflowed"))
        check();
    });
    for (const text of frame.querySelectorAll(".window .label, .window .push, .window legend"))
      observer.observe(text);
  }
}

// Whether every text of the window `frame`, laid out at its designed
// geometry, fits: no label, button or group box title overlaps a control it
// does not overlap in the layout by more than half its font size (the
// engines' fonts differ by a few pixels: WebKit's whole-pixel advances), and
// none is taller than its box.
function fitsDesignedGeometry(frame) {
  const controls = [...frame.querySelectorAll(".window .control")].filter(element => element.getClientRects().length);
  // The layout's box of a control, in the window's coordinates.
  const layoutBox = element => {
    let x = 0, y = 0;
    for (let box = element; box; box = box.parentElement.closest(".control")) {
      x += parseFloat(box.style.getPropertyValue("--x"));
      y += parseFloat(box.style.getPropertyValue("--y"));
    }
    const [w, h] = ["--w", "--h"].map(name => parseFloat(element.style.getPropertyValue(name)));
    return { left: x, top: y, right: x + w, bottom: y + h };
  };
  const shownBox = element => element.localName === "fieldset"
    ? element.querySelector("legend").getBoundingClientRect() : element.getBoundingClientRect();
  const overlap = (a, b, by) => a.left < b.right - by && b.left < a.right - by && a.top < b.bottom - by && b.top < a.bottom - by;
  for (const text of controls.filter(element => element.matches(".label, .push, fieldset"))) {
    const shown = shownBox(text);
    const slack = Math.max(1, parseFloat(getComputedStyle(text).fontSize) / 2);
    if (text.localName !== "fieldset" && text.scrollHeight > text.clientHeight + 1)
      return false;
    for (const other of controls) {
      if (other === text || other.contains(text) || text.contains(other))
        continue;
      if (overlap(shown, other.getBoundingClientRect(), slack) && !overlap(layoutBox(text), layoutBox(other), 0))
        return false;
    }
  }
  return true;
}
