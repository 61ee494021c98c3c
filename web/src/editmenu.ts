// The panes' context menu, as the window's: undo, redo, cut, copy, paste,
// delete, select all, each with its shortcut, each enabled only when it
// can act. The texts come from the core (the window's texts).
import { redo, redoDepth, selectAll, undo, undoDepth } from "@codemirror/commands";
import { EditorView } from "@codemirror/view";

// The items in the menu's order (null: a separator), with their shortcuts
// as the window writes them; the texts come in the same order.
const kItems: ({ key: string; enabled: (view: EditorView) => boolean; act: (view: EditorView) => void } | null)[] = [
  { key: "Ctrl+Z", enabled: (v) => undoDepth(v.state) > 0, act: (v) => undo(v) },
  { key: "Ctrl+Shift+Z", enabled: (v) => redoDepth(v.state) > 0, act: (v) => redo(v) },
  null,
  { key: "Ctrl+X", enabled: (v) => selected(v) && !v.state.readOnly, act: (v) => void copy(v).then(() => remove(v, "delete.cut")) },
  { key: "Ctrl+C", enabled: selected, act: (v) => void copy(v) },
  { key: "Ctrl+V", enabled: (v) => !v.state.readOnly, act: (v) => void paste(v) },
  { key: "Del", enabled: (v) => selected(v) && !v.state.readOnly, act: (v) => remove(v, "delete.selection") },
  null,
  { key: "Ctrl+A", enabled: (v) => v.state.doc.length > 0, act: (v) => selectAll(v) },
];

function selected(view: EditorView): boolean {
  return view.state.selection.ranges.some((r) => !r.empty);
}

function copy(view: EditorView): Promise<void> {
  const text = view.state.selection.ranges.map((r) => view.state.sliceDoc(r.from, r.to)).join(view.state.lineBreak);
  return navigator.clipboard.writeText(text);
}

function remove(view: EditorView, userEvent: string): void {
  view.dispatch(view.state.replaceSelection(""), { userEvent, scrollIntoView: true });
}

// A paste from the menu goes the way a paste by key goes (the source
// pane's limit included).
async function paste(view: EditorView): Promise<void> {
  const text = await navigator.clipboard.readText();
  view.dispatch(view.state.replaceSelection(text), { userEvent: "input.paste", scrollIntoView: true });
  view.focus();
}

function closeMenu(): void {
  document.querySelector(".context-menu")?.remove();
}

function open(view: EditorView, texts: string[], x: number, y: number): void {
  closeMenu();
  const menu = document.createElement("div");
  menu.className = "context-menu";
  menu.setAttribute("role", "menu");
  let text = 0;
  kItems.forEach((item) => {
    if (!item) {
      menu.append(Object.assign(document.createElement("hr"), { className: "separator" }));
      return;
    }
    const button = document.createElement("button");
    button.type = "button";
    button.setAttribute("role", "menuitem");
    button.disabled = !item.enabled(view);
    button.append(Object.assign(document.createElement("span"), { textContent: texts[text++] }),
      Object.assign(document.createElement("span"), { textContent: item.key }));
    button.addEventListener("click", () => {
      closeMenu();
      view.focus();
      item.act(view);
    });
    menu.append(button);
  });
  menu.addEventListener("keydown", (e) => {
    const items = [...menu.querySelectorAll<HTMLButtonElement>("button:not(:disabled)")];
    const at = items.indexOf(document.activeElement as HTMLButtonElement);
    if (e.key === "ArrowDown") items[(at + 1) % items.length]?.focus();
    else if (e.key === "ArrowUp") items[(at + items.length - 1) % items.length]?.focus();
    else if (e.key === "Escape") {
      closeMenu();
      view.focus();
    } else return;
    e.preventDefault();
    e.stopPropagation();
  });
  (document.querySelector("main") ?? document.body).append(menu);  // inside the main landmark
  // Within the page, beside the pointer.
  const { width, height } = menu.getBoundingClientRect();
  menu.style.left = `${Math.max(0, Math.min(x, innerWidth - width))}px`;
  menu.style.top = `${Math.max(0, Math.min(y, innerHeight - height))}px`;
  menu.querySelector<HTMLButtonElement>("button:not(:disabled)")?.focus();
}

document.addEventListener("mousedown", (e) => {
  if (!(e.target as Element).closest(".context-menu")) closeMenu();
});

// The extension: the browser's own menu replaced by the window's. A menu
// asked for by key opens at the caret.
export function editMenu(texts: string[]) {
  return EditorView.domEventHandlers({
    contextmenu: (e, view) => {
      e.preventDefault();
      let { clientX: x, clientY: y } = e;
      if (x === 0 && y === 0) {
        const caret = view.coordsAtPos(view.state.selection.main.head);
        if (caret) (x = caret.left), (y = caret.bottom);
      }
      open(view, texts, x, y);
      return true;
    },
  });
}
