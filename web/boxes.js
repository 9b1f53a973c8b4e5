// The program's three boxes as modal dialogs: caption, picture, text and
// "OK", which has the focus; Enter, Space, a click on "OK" and Escape close a
// box. A screen reader hears each box once, as the focus enters it: the
// dialog named by its caption, then "OK" described by the picture's name and
// the text, so that an error box and a plain box, both "Dosivane", differ.
// The dialog is neither an alert dialog, whose alert event a screen reader
// reads besides the focus, nor described itself, which one reads again with
// the button: either would read the text twice or more. The error box's
// text is the program's English message ("Floating point overflow."), marked
// as English, for a screen reader to read it with an English voice.

const kinds = {
  plain: { caption: "Dosivane" },
  information: { caption: "Information", icon: "icons/information.png", iconName: "Information" },
  error: { caption: "Dosivane", icon: "icons/error.png", iconName: "Erreur", language: "en" },
};

let count = 0;

// Shows the box of `kind` ("plain", "information" or "error") with `text`;
// the promise settles once the box is closed.
export function showBox(kind, text) {
  const { caption, icon, iconName, language } = kinds[kind];
  const id = `box-${++count}`;
  const dialog = document.createElement("dialog");
  dialog.className = "box";
  dialog.setAttribute("aria-labelledby", `${id}-caption`);
  dialog.innerHTML = `<h2 class="box-caption" id="${id}-caption"></h2><div class="box-body"></div>` +
                     `<form method="dialog"><button class="box-ok">OK</button></form>`;
  dialog.querySelector(".box-caption").textContent = caption;
  const body = dialog.querySelector(".box-body");
  const described = [];
  if (icon) {
    const picture = document.createElement("img");
    picture.className = "box-icon";
    picture.id = `${id}-image`;
    picture.src = icon;
    picture.alt = iconName;
    body.append(picture);
    described.push(picture.id);
  }
  const paragraph = document.createElement("p");
  paragraph.className = "box-text";
  paragraph.id = `${id}-text`;
  paragraph.textContent = text;
  if (language)
    paragraph.lang = language;
  body.append(paragraph);
  described.push(paragraph.id);
  dialog.querySelector(".box-ok").setAttribute("aria-describedby", described.join(" "));
  document.body.append(dialog);
  return new Promise(resolve => {
    dialog.addEventListener("close", () => {
      dialog.remove();
      resolve();
    }, { once: true });
    dialog.showModal();
    dialog.querySelector(".box-ok").focus();
  });
}
