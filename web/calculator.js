// The page's own calculator (dialog#calculator), which the two calculator
// buttons open since a page cannot start the device's: an expression typed
// with the keyboard or the keypad, evaluated by the core on "=" or Enter, its
// value or the French message of what is wrong with it shown in the dialog,
// and the last results, each of which can be taken back into the expression.
// The field asks for no on-screen keyboard, which would cover the keypad.

const keptResults = 5;

// `core` is the loaded module: calculate(expression) gives {value} or
// {error}; decimalMark() the page's decimal mark.
export function startCalculator(core) {
  const dialog = document.getElementById("calculator");
  const field = document.getElementById("calculator-expression");
  const message = document.getElementById("calculator-message");
  const results = document.getElementById("calculator-results");
  const mark = core.decimalMark();
  const markKey = document.getElementById("calculator-decimal-mark");
  markKey.textContent = mark;
  markKey.dataset.key = mark;

  // A value is a status, which a screen reader says once it is done
  // speaking; what is wrong is an alert, said at once. The alert is a new
  // element each time: Firefox has Orca say an alert as it appears, not a
  // change of its text.
  const say = (text, isError) => {
    document.getElementById("calculator-result").textContent = isError ? "" : text;
    const alert = Object.assign(document.createElement("span"), { textContent: text });
    alert.setAttribute("role", "alert");
    document.getElementById("calculator-error").replaceChildren(...isError ? [alert] : []);
    message.classList.toggle("error", isError);
  };
  // Replaces the field's selection (its caret when nothing is selected) by
  // `text`; the field keeps its selection while a key of the keypad has the
  // focus.
  const insert = text => {
    const { selectionStart: start, selectionEnd: end, value } = field;
    field.value = value.slice(0, start) + text + value.slice(end);
    field.setSelectionRange(start + text.length, start + text.length);
  };
  const eraseBack = () => {
    const { selectionStart: start, selectionEnd: end, value } = field;
    const from = start === end ? Math.max(0, start - 1) : start;
    field.value = value.slice(0, from) + value.slice(end);
    field.setSelectionRange(from, from);
  };
  const remember = (expression, value) => {
    const item = document.createElement("li");
    const reuse = document.createElement("button");
    reuse.type = "button";
    reuse.textContent = `${expression} = ${value}`;
    reuse.title = "reprendre ce résultat dans le calcul";
    reuse.addEventListener("click", () => insert(value));
    item.append(reuse);
    results.prepend(item);
    while (results.children.length > keptResults)
      results.lastElementChild.remove();
  };
  const calculate = () => {
    const expression = field.value.trim();
    const outcome = core.calculate(field.value);
    if (outcome.error !== undefined) {
      say(outcome.error, true);
      return;
    }
    say(`${expression} = ${outcome.value}`, false);
    remember(expression, outcome.value);
    field.value = outcome.value;
    field.setSelectionRange(field.value.length, field.value.length);
  };
  const actions = {
    calculate,
    erase: eraseBack,
    clear: () => {
      field.value = "";
      say("", false);
    },
  };

  const keypad = dialog.querySelector(".keypad");
  // A key pressed with the mouse or a finger leaves the focus, and the
  // caret, in the field.
  keypad.addEventListener("mousedown", event => event.preventDefault());
  keypad.addEventListener("click", event => {
    const key = event.target.closest("button");
    if (!key)
      return;
    if (key.dataset.key)
      insert(key.dataset.key);
    else
      actions[key.dataset.action]();
  });
  field.addEventListener("keydown", event => {
    if (event.key === "Enter") {
      event.preventDefault();
      calculate();
    } else if (event.code === "NumpadDecimal" && event.key !== mark) {
      // The numeric keypad's decimal key writes the page's mark.
      event.preventDefault();
      insert(mark);
    }
  });
  document.getElementById("calculator-close").addEventListener("click", () => dialog.close());

  return {
    // Shows the calculator; the promise settles once it is closed.
    open: () => new Promise(resolve => {
      dialog.addEventListener("close", resolve, { once: true });
      dialog.showModal();
    }),
  };
}
