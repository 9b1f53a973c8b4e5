// The layouts' tooltips as hints that reach every pupil (tools/web/page.py
// writes them in their window's title bar, each named in its control's
// aria-describedby): shown while a field has the focus, or a button the
// keyboard's focus, when the mouse rests on the control for half a second,
// and on a long press, then for the layout's tooltip duration after the
// finger lifts. A long press shows the hint only: the click that follows it
// does not press the button. Escape hides a hint before it closes anything.
//
// A hint shows over its window's caption, never over a control: it takes no
// pointer events and no room of its own (the title bar keeps the height of
// its tallest hint), so that showing or hiding it moves nothing and a tap
// that takes the focus from a field lands where it was aimed.

const restDelay = 500; // ms, the desktop's tooltip delay
const pressDelay = 500; // ms, a long press
const pressSlop = 10; // px a finger may move during a long press

export function startHints(root) {
  keepFocusBelowTitleBars(root);
  const shown = new Set();
  const show = hint => {
    for (const other of [...shown])
      if (other !== hint)
        hide(other);
    hint.classList.add("shown");
    shown.add(hint);
  };
  const hide = hint => {
    hint.classList.remove("shown");
    shown.delete(hint);
  };
  let pressedControl = null; // the control a long press just showed the hint of

  for (const hint of root.querySelectorAll(".hint[data-for]")) {
    const control = document.getElementById(hint.dataset.for);
    const duration = Number(hint.dataset.duration);
    // A button clicked or tapped keeps the focus, without a hint.
    const focused = () => document.activeElement === control
                          && (control.localName !== "button" || control.matches(":focus-visible"));
    let timer = 0;
    let start = null;
    const later = (delay, action) => {
      clearTimeout(timer);
      timer = setTimeout(action, delay);
    };

    control.addEventListener("focus", () => {
      if (focused()) {
        clearTimeout(timer);
        show(hint);
      }
    });
    control.addEventListener("blur", () => hide(hint));

    control.addEventListener("pointerenter", event => {
      if (event.pointerType === "mouse")
        later(restDelay, () => show(hint));
    });
    control.addEventListener("pointerleave", event => {
      if (event.pointerType !== "mouse")
        return;
      clearTimeout(timer);
      if (!focused())
        hide(hint);
    });

    control.addEventListener("pointerdown", event => {
      if (event.pointerType === "mouse")
        return;
      start = { x: event.clientX, y: event.clientY };
      later(pressDelay, () => {
        show(hint);
        pressedControl = control;
      });
    });
    control.addEventListener("pointermove", event => {
      if (start && Math.hypot(event.clientX - start.x, event.clientY - start.y) > pressSlop && pressedControl !== control) {
        clearTimeout(timer);
        start = null;
      }
    });
    const release = () => {
      start = null;
      if (pressedControl === control) {
        if (duration > 0)
          later(duration, () => { if (!focused()) hide(hint); });
      } else {
        clearTimeout(timer);
      }
    };
    control.addEventListener("pointerup", release);
    control.addEventListener("pointercancel", release);
  }

  // The click and the context menu that end a long press.
  const swallowAfterPress = event => {
    if (pressedControl && event.target instanceof Node && pressedControl.contains(event.target)) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (event.type === "click")
        pressedControl = null;
    }
  };
  root.addEventListener("click", swallowAfterPress, true);
  root.addEventListener("contextmenu", swallowAfterPress, true);
  // Every press starts afresh, whether or not a click ended the last one.
  root.addEventListener("pointerdown", () => { pressedControl = null; }, true);

  root.addEventListener("keydown", event => {
    if (event.key !== "Escape" || shown.size === 0)
      return;
    for (const hint of [...shown])
      hide(hint);
    event.preventDefault();
    event.stopPropagation();
  }, true);
}

// Each window's title bar stays at the top of what the window shows; the
// window (the page for the main one, its dialog for the molar-mass one)
// scrolls a control that takes the focus below it, by its scroll padding.
function keepFocusBelowTitleBars(root) {
  const observer = new ResizeObserver(entries => {
    for (const { target } of entries) {
      const scroller = target.closest("dialog") ?? document.documentElement;
      scroller.style.setProperty("--titlebar-height", `${target.getBoundingClientRect().height}px`);
    }
  });
  for (const titlebar of root.querySelectorAll(".frame > .titlebar"))
    observer.observe(titlebar);
}
