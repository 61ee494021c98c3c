// The page's dialogs: a message box, the font and the About window. Each is a modal <dialog>, closed by its
// button or Escape.
import { type Texts } from "./core";
import { make } from "./dom";

function dialog(caption: string, className = ""): { box: HTMLDialogElement; body: HTMLElement; buttons: HTMLElement } {
  const box = make("dialog", { className });
  const title = make("h2", { id: `dialog-${Math.random().toString(36).slice(2)}` }, caption);
  box.setAttribute("aria-labelledby", title.id);
  const body = make("div", { className: "body" });
  const buttons = make("div", { className: "buttons" });
  box.append(title, body, buttons);
  box.addEventListener("close", () => box.remove());
  document.body.append(box);
  return { box, body, buttons };
}

// A box with its caption, its text and OK; resolves when it is closed.
export function showMessage(caption: string, text: string): Promise<void> {
  const { box, body, buttons } = dialog(caption, "message");
  body.textContent = text;
  body.setAttribute("role", "alert");
  const ok = make("button", { type: "button" }, "OK");
  ok.addEventListener("click", () => box.close());
  buttons.append(ok);
  box.showModal();
  ok.focus();
  return new Promise((resolve) => box.addEventListener("close", () => resolve()));
}

// A refusal with a way out: resolves true for the way out, false for
// "Отмена", Escape or closing, which is the default.
export function askChoice(caption: string, text: string, accept: string, cancel: string): Promise<boolean> {
  const { box, body, buttons } = dialog(caption, "message");
  body.textContent = text;
  body.setAttribute("role", "alert");
  let chosen = false;
  const yes = make("button", { type: "button" }, accept);
  const no = make("button", { type: "button" }, cancel);
  yes.dataset.choice = "accept";
  no.dataset.choice = "cancel";
  yes.addEventListener("click", () => ((chosen = true), box.close()));
  no.addEventListener("click", () => box.close());
  buttons.append(yes, no);
  box.showModal();
  no.focus();
  return new Promise((resolve) => box.addEventListener("close", () => resolve(chosen)));
}

// The progress of a long command: the step at work and a moving bar, no
// cancelling. set() names the step, close() takes it away.
export function showProgress(): { set(text: string): void; close(): void } {
  const { box, body } = dialog("minipas", "progress");
  const label = make("div", { id: "progress-step" });
  label.setAttribute("role", "status");
  const bar = make("progress");
  bar.setAttribute("aria-labelledby", "progress-step");
  body.append(label, bar);
  box.addEventListener("cancel", (e) => e.preventDefault());  // Escape does not stop the work
  box.showModal();
  return { set: (text) => (label.textContent = text), close: () => box.close() };
}

// The faces the font dialog offers, each with the faces that stand in for
// it where the machine lacks it.
const kFaces: Record<string, string> = {
  "MS Sans Serif": '"MS Sans Serif", "Liberation Sans", "DejaVu Sans", Arial, sans-serif',
  "Liberation Sans": '"Liberation Sans", Arial, sans-serif',
  "DejaVu Sans": '"DejaVu Sans", sans-serif',
  "Liberation Mono": '"Liberation Mono", "DejaVu Sans Mono", monospace',
  "DejaVu Sans Mono": '"DejaVu Sans Mono", monospace',
  serif: "serif",
  monospace: "monospace",
};
const kSizes = [8, 9, 10, 11, 12, 14, 16, 18, 20, 24];

// The panes' font as drawn: its face (the first of its list), the whole
// list, its size in pixels and whether it is bold.
function paneFont(pane: HTMLElement): { face: string; list: string; size: string; bold: boolean } {
  const style = getComputedStyle(pane.querySelector<HTMLElement>(".cm-scroller") ?? pane);
  const list = style.fontFamily;
  return { face: list.split(",")[0].trim().replace(/^["']|["']$/g, ""), list, size: String(parseFloat(style.fontSize)),
    bold: Number(style.fontWeight) >= 600 };
}

// A choice of the list, with the value chosen among its options (added when
// it is not one of them).
function choice(id: string, label: string, values: string[], value: string): HTMLSelectElement {
  const select = make("select", { id });
  select.setAttribute("aria-label", label);
  for (const v of values.includes(value) ? values : [...values, value]) select.append(make("option", { value: v }, v));
  select.value = value;
  return select;
}

// The panes' face and size, chosen from the faces the machine has. The
// dialog opens at the panes' font; the face keeps its stand-ins, so a new
// size alone leaves the panes' face as it was.
export function showFontDialog(texts: Texts, panes: HTMLElement[]): void {
  const { box, body, buttons } = dialog(texts.font.replace("&", "").replace("...", ""), "font");
  const now = paneFont(panes[0]);
  const family = choice("font-family", "Шрифт", Object.keys(kFaces), now.face);
  const size = choice("font-size", "Размер", kSizes.map(String), now.size);
  const bold = make("input", { type: "checkbox", checked: now.bold, id: "font-bold" });
  body.append(family, " ", size, " ", make("label", {}, bold, " Ж"));
  const ok = make("button", { type: "button" }, "OK");
  const cancel = make("button", { type: "button" }, "Отмена");
  ok.addEventListener("click", () => {
    const list = family.value === now.face ? now.list : kFaces[family.value];
    for (const pane of panes) {
      const scroller = pane.querySelector<HTMLElement>(".cm-scroller");
      if (!scroller) continue;
      scroller.style.fontFamily = list;
      scroller.style.fontSize = `${size.value}px`;
      scroller.style.fontWeight = bold.checked ? "bold" : "normal";
    }
    box.close();
  });
  cancel.addEventListener("click", () => box.close());
  buttons.append(ok, cancel);
  box.showModal();
}

// The About window: its pictures, the years, the author and the links.
export function showAbout(t: Texts, pictures: Record<string, string>): void {
  const { box, body, buttons } = dialog(t.aboutCaption.trim(), "about");
  const image1 = make("img", { src: pictures.aboutBitmap, alt: "", width: 337, height: 249 });
  const image2 = make("img", { src: pictures.aboutJpeg, alt: "", width: 241, height: 249 });
  const animation = make("img", { src: pictures.aboutAnimation, alt: "", width: 219, height: 72 });
  const mail = make("a", { href: t.aboutMailLink.replace("mailto: ", "mailto:") }, t.aboutMailLink);
  const web = make("a", { href: t.aboutWebLink, target: "_blank", rel: "noopener" }, t.aboutWebLink);
  const years = make("div", {}, make("strong", {}, `minipas ${t.aboutYears}`));
  const author = make("div", {}, make("div", {}, t.aboutAuthorHeading), make("div", {}, make("strong", {}, t.aboutAuthor)));
  const band = make("div", { className: "band" }, animation, years, author, make("div", {}, mail, make("br"), web));
  body.append(image1, image2, band);
  const ok = make("button", { type: "button" }, t.aboutOk);
  ok.addEventListener("click", () => box.close());
  buttons.append(ok);
  box.showModal();
  ok.focus();
}
