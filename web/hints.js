// The layouts' tooltips as hints that reach every pupil (tools/web/page.py
// writes each one after its control's row, named in the control's
// aria-describedby): shown while a field has the focus, or a button the
// keyboard's focus, when the mouse rests on the control for half a second,
// and on a long press, then for the layout's tooltip duration after the
// finger lifts. A long press shows the hint only:
// the click that follows it does not press the button. Escape hides a hint
// before it closes anything.

const restDelay = 500; // ms, the desktop's tooltip delay
const pressDelay = 500; // ms, a long press
const pressSlop = 10; // px a finger may move during a long press

export function startHints(root) {
  const shown = new Set();
  const show = hint => {
    hint.hidden = false;
    shown.add(hint);
  };
  const hide = hint => {
    hint.hidden = true;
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
    const leave = event => {
      if (event.pointerType !== "mouse" || [control, hint].includes(event.relatedTarget))
        return;
      clearTimeout(timer);
      if (!focused())
        hide(hint);
    };
    control.addEventListener("pointerleave", leave);
    hint.addEventListener("pointerleave", leave);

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
