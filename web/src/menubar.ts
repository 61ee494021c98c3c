// The menu bar: «Исходный текст», «Параметры» and «Фазы транслятора» with
// their menus, and «О программе». It keeps the menubar pattern of the
// accessibility rules: one stop in the Tab order, the arrow keys between
// its items and through a menu, Escape back out. Alt with a menu's
// underlined letter opens it, under any keyboard layout (keys.ts).
import { mnemonic, type Texts } from "./core";
import { canFocus } from "./focus";
import { findByMnemonic, mnemonicLetters } from "./keys";
import { make } from "./dom";

// The shortcuts of the menu items, by the item's name.
export const kShortcuts: Record<string, string> = {
  newSource: "Ctrl+N", loadSource: "Ctrl+O", saveSource: "Ctrl+S", exit: "Ctrl+Q",
  phase1: "F1", phase2: "F2", phase3: "F3", phase4: "F4", phase5: "F5", runAll: "F10",
};

// A menu text with its mnemonic letter underlined.
function label(text: string): DocumentFragment {
  const { label, at } = mnemonic(text);
  const fragment = document.createDocumentFragment();
  if (at < 0) {
    fragment.append(label);
  } else {
    fragment.append(label.slice(0, at), make("u", {}, label.charAt(at)), label.slice(at + 1));
  }
  return fragment;
}

interface Menu {
  button: HTMLButtonElement;
  list: HTMLElement;
  key: string;
}

export class MenuBar {
  readonly element: HTMLElement;
  readonly items = new Map<string, HTMLButtonElement>();  // every command item, by name
  private readonly bar: HTMLElement;
  private readonly menus: Menu[] = [];
  private readonly barItems: HTMLButtonElement[] = [];  // the menus' buttons, then «О программе»
  private readonly aboutKey: string;
  private returnTo: HTMLElement | null = null;  // what had focus before the menu bar took it

  constructor(texts: Texts, private readonly run: (name: string) => void) {
    const t = texts;
    this.bar = make("div", { className: "menubar" });
    this.bar.setAttribute("role", "menubar");
    this.bar.append(
      this.menu(t.sourceMenu, [["newSource", t.newSource], ["loadSource", t.loadSource], ["saveSource", t.saveSource],
        null, ["exit", t.exit]]),
      this.menu(t.optionsMenu, [["font", t.font], ["statementBands", t.statementBands]]),
      this.menu(t.phasesMenu, [...t.phases.map((p, k): [string, string] => [`phase${k + 1}`, p]), null,
        ["runAll", t.runAll], ["run", t.runMenuItem], ["tree", t.treeMenuItem], ["scheme", t.schemeMenuItem]]),
    );
    const about = make("button", { type: "button" }, label(t.about));
    about.setAttribute("role", "menuitem");
    about.dataset.item = "about";
    this.items.set("about", about);
    this.aboutKey = mnemonic(t.about).key;
    this.bar.append(about);
    this.barItems.push(...this.menus.map((m) => m.button), about);
    this.barItems.forEach((item, i) => (item.tabIndex = i === 0 ? 0 : -1));
    this.element = make("nav", {}, this.bar);
    this.connect();
  }

  private menu(title: string, entries: ([string, string] | null)[]): HTMLElement {
    const box = make("div", { className: "menu" });
    box.setAttribute("role", "none");
    const button = make("button", { type: "button" }, label(title));
    button.setAttribute("role", "menuitem");
    button.setAttribute("aria-haspopup", "menu");
    button.setAttribute("aria-expanded", "false");
    const list = make("div", { hidden: true });
    list.setAttribute("role", "menu");
    list.setAttribute("aria-label", mnemonic(title).label);
    for (const entry of entries) {
      if (!entry) {
        list.append(make("hr", { className: "separator" }));
        continue;
      }
      const [name, text] = entry;
      const item = make("button", { type: "button", tabIndex: -1 }, make("span", {}, label(text)));
      item.setAttribute("role", name === "statementBands" ? "menuitemcheckbox" : "menuitem");
      if (name === "statementBands") item.setAttribute("aria-checked", "false");
      if (kShortcuts[name]) {
        item.append(make("span", {}, kShortcuts[name]));
        item.setAttribute("aria-keyshortcuts", kShortcuts[name].replace("Ctrl", "Control"));
      }
      item.dataset.item = name;
      item.dataset.key = mnemonic(text).key;
      this.items.set(name, item);
      list.append(item);
    }
    box.append(button, list);
    this.menus.push({ button, list, key: mnemonic(title).key });
    return box;
  }

  private connect(): void {
    for (const [name, item] of this.items) {
      item.addEventListener("click", () => {
        this.leave();
        this.run(name);
      });
    }
    this.menus.forEach((m, i) => {
      m.button.addEventListener("click", () => this.open(m.list.hidden ? i : -1));
      m.button.addEventListener("mouseenter", () => {
        if (this.isOpen()) this.open(i);
      });
      m.list.addEventListener("keydown", (e) => this.menuKey(e, i));
    });
    this.bar.addEventListener("keydown", (e) => this.barKey(e));
    this.bar.addEventListener("focusin", (e) => {
      const from = e.relatedTarget;
      if (from instanceof HTMLElement && !this.bar.contains(from)) this.returnTo = from;
    });
    this.bar.addEventListener("focusout", (e) => {
      if (!this.bar.contains(e.relatedTarget as Node | null)) this.open(-1);
    });
    document.addEventListener("mousedown", (e) => {
      if (!(e.target as Element).closest(".menu")) this.open(-1);
    });
  }

  private isOpen(): boolean {
    return this.menus.some((m) => !m.list.hidden);
  }

  // Menu `index` shown (-1: none), its first or last item focused if asked.
  private open(index: number, focus: "first" | "last" | "" = ""): void {
    this.menus.forEach((m, i) => {
      m.list.hidden = i !== index;
      m.button.setAttribute("aria-expanded", String(i === index));
    });
    if (index < 0) return;
    this.current(index);
    this.fit(this.menus[index].list);
    const items = this.menuItems(index);
    if (focus) (focus === "first" ? items[0] : items[items.length - 1])?.focus();
  }

  // An open menu kept inside the window: moved left as far as it would
  // run past the right edge (a narrow window wraps the bar).
  private fit(list: HTMLElement): void {
    list.style.left = "";
    const past = list.getBoundingClientRect().right - document.documentElement.clientWidth;
    if (past > 0) list.style.left = `${-Math.min(past, list.parentElement!.getBoundingClientRect().left)}px`;
  }

  // The one item of the bar in the Tab order.
  private current(index: number): void {
    this.barItems.forEach((item, i) => (item.tabIndex = i === index ? 0 : -1));
  }

  private menuItems(index: number): HTMLButtonElement[] {
    return [...this.menus[index].list.querySelectorAll<HTMLButtonElement>("button:not(:disabled)")];
  }

  // Item `index` of the bar focused; a menu it opens is shown if one was.
  private moveTo(index: number, openMenu: boolean): void {
    this.current(index);
    this.barItems[index].focus();
    this.open(openMenu && index < this.menus.length ? index : -1);
  }

  // Menus closed, focus back where it was before the bar took it (or on
  // the bar's item when that can no longer hold it).
  private leave(): void {
    const shown = this.menus.findIndex((m) => !m.list.hidden);
    this.open(-1);
    const focused = document.activeElement;
    if (focused !== document.body && !this.bar.contains(focused)) return;
    if (canFocus(this.returnTo)) this.returnTo.focus();
    else if (shown >= 0) this.menus[shown].button.focus();
  }

  // Keys on the bar's own items.
  private barKey(e: KeyboardEvent): void {
    const at = this.barItems.indexOf(e.target as HTMLButtonElement);
    if (at < 0 || e.altKey || e.ctrlKey || e.metaKey) return;
    const count = this.barItems.length;
    const to = ({ ArrowRight: at + 1, ArrowLeft: at + count - 1, Home: 0, End: count - 1 } as Record<string, number>)[e.key];
    if (to !== undefined) this.moveTo(to % count, this.isOpen());
    else if (at < this.menus.length && ["ArrowDown", "Enter", " "].includes(e.key)) this.open(at, "first");
    else if (at < this.menus.length && e.key === "ArrowUp") this.open(at, "last");
    else if (e.key === "Escape") this.leave();
    else return;
    e.preventDefault();
  }

  // Keys in an open menu.
  private menuKey(e: KeyboardEvent, index: number): void {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    const items = this.menuItems(index);
    const at = items.indexOf(document.activeElement as HTMLButtonElement);
    const move = (to: number) => items[(to + items.length) % items.length]?.focus();
    const count = this.barItems.length;
    if (e.key === "ArrowDown") move(at + 1);
    else if (e.key === "ArrowUp") move(at - 1);
    else if (e.key === "Home") move(0);
    else if (e.key === "End") move(items.length - 1);
    else if (e.key === "ArrowRight" || e.key === "ArrowLeft") {
      const next = (index + (e.key === "ArrowRight" ? 1 : count - 1)) % count;
      if (next < this.menus.length) this.open(next, "first");
      else this.moveTo(next, false);
    } else if (e.key === "Escape" || e.key === "Tab") {
      this.open(-1);
      this.menus[index].button.focus();
      if (e.key === "Tab") return;  // and on from the bar, as Tab goes
    } else {
      const found = findByMnemonic(items, (item) => item.dataset.key!, e);
      if (found < 0) return;
      items[found].click();
    }
    e.preventDefault();
    e.stopPropagation();
  }

  // Alt with a key, from anywhere in the page: a menu's letter opens it,
  // that of «О программе» opens the About window; any other does nothing.
  openByLetter(e: KeyboardEvent): void {
    const menu = findByMnemonic(this.menus, (m) => m.key, e);
    if (menu >= 0) this.open(menu, "first");
    else if (mnemonicLetters(e).includes(this.aboutKey)) this.items.get("about")!.click();
  }
}
