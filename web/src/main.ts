// The main window in the page: the menus, the source pane with its three
// buttons, the five result pages with their save buttons, the phase
// commands and their keys. The session in the core holds the panes'
// results, the tables and which commands are available; the page shows
// them and hands it the panes the user edited.
import { isolateHistory } from "@codemirror/commands";
import { EditorView } from "@codemirror/view";
import { coreAborted, fill, kCommands, mnemonic, restartCore, startCore, type Command, type Core, type LinkMarks, type Run, type Session, type Span,
  type Texts } from "./core";
import { createPane, markPane, offsetOf, placeOf, setPaneText, sourceLimit, type Mark } from "./panes";
import { askChoice, showAbout, showFontDialog, showMessage, showProgress } from "./dialogs";
import { mnemonicLetters } from "./keys";
import { kShortcuts, MenuBar } from "./menubar";
import { RunPanel, type RunHost } from "./run";
import { SchemePanel, type SchemeHost } from "./scheme";
import { TreePanel, type TreeHost } from "./tree";

const kSourceMaxLength = 500;
// A phase command shows its progress once it has lasted this long, or at
// once on a source this long, as the window does.
const kProgressDelayMs = 500;
const kProgressAtOnce = 1 << 20;
const kBandColours = 4;
// Past this many lines marked in one pane a highlight stops.
const kMaxLineMarks = 1000;
// A message keeps this far inside the window.
const kToastMargin = 4;

// Whole lines [first, last] of a pane as marks.
function lineMarks(view: EditorView, ranges: [number, number][], className: string): Mark[] {
  const marks: Mark[] = [];
  const lines = view.state.doc.lines;
  for (const [first, last] of ranges) {
    for (let l = first; l <= last && l < lines && marks.length < kMaxLineMarks; ++l)
      marks.push({ from: view.state.doc.line(l + 1).from, to: 0, className, line: true });
  }
  return marks;
}

// Word spans (first to last byte, both included) of a pane as marks.
function spanMarks(view: EditorView, spans: Span[], className: string): Mark[] {
  return spans.map((s) => ({
    from: offsetOf(view, s.first.line, s.first.column),
    to: Math.min(offsetOf(view, s.last.line, s.last.column) + 1, view.state.doc.length),
    className,
  }));
}

// The save buttons: the page they stand on, their code, the button's help.
const kSaves = [
  { page: -1, code: "1", help: 2 },
  { page: 0, code: "2", help: 3 },
  { page: 1, code: "3", help: 4 },
  { page: 2, code: "456", help: 5 },
  { page: 3, code: "7", help: 6 },
  { page: 4, code: "8", help: 7 },
];
// The panes on each result page, by memo number.
const kPagePanes = [[2], [3], [4, 5, 6], [7], [8]];

function element<K extends keyof HTMLElementTagNameMap>(tag: K, props: Partial<HTMLElementTagNameMap[K]> = {},
  ...children: (Node | string)[]): HTMLElementTagNameMap[K] {
  const node = Object.assign(document.createElement(tag), props);
  node.append(...children);
  return node;
}

declare const minipasPictures: Record<string, string>;

class MainWindow implements RunHost, TreeHost, SchemeHost {
  readonly texts: Texts;
  core: Core;  // a new one after the last aborted
  session: Session;
  // Memo1 to Memo8 at 0 to 7. The editors of the panes on hidden pages
  // are made when first needed, or once the page has been drawn: the
  // page shows its example sooner.
  private readonly views: (EditorView | undefined)[] = [];
  private readonly makers: (() => EditorView)[] = [];
  private readonly edited = new Set<number>();  // the memo numbers edited since the core last had them
  private readonly menuBar: MenuBar;
  private readonly items: Map<string, HTMLButtonElement>;  // the menu bar's command items, by name
  private readonly commands: Record<string, () => void>;
  private readonly tabs: HTMLButtonElement[] = [];
  private readonly pages: HTMLElement[] = [];
  private readonly fileInput: HTMLInputElement;
  private readonly mainArea: HTMLElement;  // the main landmark; messages go in it too
  private bands = false;
  private readonly treePanel: TreePanel;
  private readonly runPanel: RunPanel;
  private readonly schemePanel: SchemePanel;

  constructor(core: Core, root: HTMLElement) {
    this.core = core;
    this.texts = core.texts();
    this.session = new core.Session();
    this.session.setPane(1, this.session.exampleSource());
    document.title = this.texts.caption.trim();
    this.fileInput = element("input", { type: "file", accept: ".pas,.txt,text/plain", className: "visually-hidden", tabIndex: -1 });
    this.fileInput.dataset.action = "load";
    this.fileInput.setAttribute("aria-label", mnemonic(this.texts.loadSource).label);
    this.treePanel = new TreePanel(this);
    this.runPanel = new RunPanel(this);
    this.schemePanel = new SchemePanel(this);
    this.commands = this.commandTable();
    this.menuBar = new MenuBar(this.texts, (name) => this.commands[name]());
    this.items = this.menuBar.items;
    this.mainArea = this.body();
    root.replaceChildren(this.menuBar.element, this.mainArea);  // the word that the page loads goes
    this.connect();
    this.refresh();
    this.showPage(this.session.page(), false);  // one page shown from the start, as in the window
  }

  // The source pane and the pages.

  private body(): HTMLElement {
    const t = this.texts;
    const source = element("section", { className: "side source" });
    const heading = element("div", { className: "heading" }, element("span", { id: "source-heading" }, t.sourceHeading));
    heading.append(this.glyph("newSource", "new", t.buttonHelps[0]), this.glyph("loadSource", "open", t.buttonHelps[1]),
      this.saveButton(kSaves[0]));
    source.append(heading, this.paneBox(1), this.fileInput);

    const results = element("section", { className: "side results" });
    const tabs = element("div", { className: "tabs" });
    tabs.setAttribute("role", "tablist");
    t.pageCaptions.forEach((caption, page) => {
      const tab = element("button", { type: "button", id: `tab-${page}` }, caption);
      tab.setAttribute("role", "tab");
      tab.setAttribute("aria-controls", `page-${page}`);
      tab.addEventListener("click", () => this.showPage(page, true));
      tab.addEventListener("keydown", (e) => {
        const count = t.pageCaptions.length;
        const to = { ArrowRight: page + 1, ArrowLeft: page + count - 1, Home: 0, End: count - 1 }[e.key];
        if (to === undefined) return;
        e.preventDefault();
        this.showPage(to % count, true);
        this.tabs[to % count].focus();
      });
      this.tabs.push(tab);
      tabs.append(tab);
    });
    results.append(tabs);
    kPagePanes.forEach((memos, page) => {
      const panel = element("div", { className: "tabpanel", id: `page-${page}` });
      panel.setAttribute("role", "tabpanel");
      panel.setAttribute("aria-labelledby", `tab-${page}`);
      const save = kSaves.find((s) => s.page === page)!;
      if (memos.length === 1) {
        panel.append(element("div", { className: "heading" }, element("span", {}, t.headings[memos[0] - 2]),
          this.saveButton(save)), this.paneBox(memos[0]));
      } else {
        const grid = element("div", { className: "lexemes" });
        memos.forEach((memo, i) => {
          const cell = element("div", { className: memo === 6 ? "list" : "" });
          const head = element("div", { className: "heading" }, element("span", {}, t.headings[memo - 2]));
          if (i === 0) head.append(this.saveButton(save));
          cell.append(head, this.paneBox(memo));
          grid.append(cell);
        });
        panel.append(grid);
      }
      this.pages.push(panel);
      results.append(panel);
    });
    const title = element("h1", { className: "visually-hidden" }, t.caption.trim());
    return element("main", { className: "main" }, title, source, results, this.treePanel.element, this.schemePanel.element,
      this.runPanel.element);
  }

  private glyph(item: string, picture: string, help: string): HTMLButtonElement {
    const button = element("button", { type: "button", className: "glyph", title: `${help} (${kShortcuts[item]})` },
      element("img", { src: minipasPictures[picture], alt: "" }));
    button.setAttribute("aria-label", help);
    button.dataset.button = item;
    return button;
  }

  private saveButton(save: (typeof kSaves)[number]): HTMLButtonElement {
    const help = this.texts.buttonHelps[save.help];
    const button = element("button", { type: "button", className: "glyph", title: save.code === "1" ? `${help} (Ctrl+S)` : help },
      element("img", { src: minipasPictures.save, alt: "" }));
    button.setAttribute("aria-label", help);
    button.dataset.save = save.code;
    return button;
  }

  private paneBox(memo: number): HTMLElement {
    const box = element("div", { className: "pane" });
    box.dataset.pane = String(memo);
    const text = memo === 1 ? this.session.exampleSource() : "";
    const make = () => createPane(box, text, {
      name: this.texts.paneNames[memo - 1],
      onChange: ({ byUser, cut }) => this.paneChanged(memo, byUser, cut),
      onCaret: (line, column) => this.caretMoved(memo - 1, line, column),
      onHover: (place) => this.hovered(memo - 1, place),
      tooltip: memo === 8 ? (line) => this.assemblerTip(line) : memo === 6 ? (line) => this.session.lexemeTip(line) : undefined,
      editMenu: this.texts.editItems,
      extra: memo === 1 ? [sourceLimit(kSourceMaxLength)] : [],
    });
    this.makers[memo - 1] = make;
    if (memo === 1 || kPagePanes[this.session.page()].includes(memo)) this.views[memo - 1] = make();
    // What automation reads: the pane's whole text.
    Object.defineProperty(box, "paneText", { get: () => this.pane(memo - 1).state.doc.toString() });
    Object.defineProperty(box, "caret", {
      get: () => {
        const view = this.pane(memo - 1);
        const head = view.state.selection.main.head, line = view.state.doc.lineAt(head);
        return { line: line.number - 1, column: head - line.from };
      },
    });
    return box;
  }

  // The editor of pane 0 to 7, made if it is not yet.
  pane(index: number): EditorView {
    return (this.views[index] ??= this.makers[index]());
  }

  // The editors made so far, by pane index.
  private madePanes(): [number, EditorView][] {
    return this.views.flatMap((view, i) => (view ? [[i, view] as [number, EditorView]] : []));
  }

  // Every editor not yet made, made once the page has been drawn.
  makeRest(): void {
    for (let i = 0; i < this.makers.length; ++i) this.pane(i);
  }

  // The commands.

  private commandTable(): Record<string, () => void> {
    const commands: Record<string, () => void> = {
      newSource: () => this.newSource(),
      loadSource: () => this.fileInput.click(),
      saveSource: () => this.save("1"),
      exit: () => window.close(),
      font: () => showFontDialog(this.texts, this.makers.map((_, i) => this.pane(i).dom)),
      statementBands: () => this.toggleBands(),
      runAll: () => this.command([1, 2, 3, 4, 5], (k) => this.session.runAllStep(k), true),
      run: () => this.startRun(),
      tree: () => this.treePanel.start(true),
      scheme: () => this.schemePanel.start(true),
      about: () => showAbout(this.texts, minipasPictures),
    };
    for (let k = 1; k <= 5; ++k) commands[`phase${k}`] = () => this.runPhase(k);
    return commands;
  }

  private connect(): void {
    document.querySelectorAll<HTMLButtonElement>("[data-button]").forEach((b) =>
      b.addEventListener("click", () => this.commands[b.dataset.button!]()));
    document.querySelectorAll<HTMLButtonElement>("[data-save]").forEach((b) =>
      b.addEventListener("click", () => this.save(b.dataset.save!)));

    this.fileInput.addEventListener("change", () => {
      const file = this.fileInput.files?.[0];
      this.fileInput.value = "";
      if (file) void this.load(file);
    });
    // A file dropped anywhere on the page is loaded, as on the window.
    document.addEventListener("dragover", (e) => {
      if (e.dataTransfer?.types.includes("Files")) e.preventDefault();
    }, true);
    document.addEventListener("drop", (e) => {
      const file = e.dataTransfer?.files[0];
      if (!file) return;
      e.preventDefault();
      e.stopPropagation();
      void this.load(file);
    }, true);

    document.addEventListener("keydown", (e) => this.shortcut(e), true);
    window.addEventListener("error", (e) => {
      if (!coreAborted(e.error)) return;
      e.preventDefault();
      void this.coreFailed();
    });
    window.addEventListener("unhandledrejection", (e) => {
      if (!coreAborted(e.reason)) return;
      e.preventDefault();
      void this.coreFailed();
    });
  }

  // A command that ran out of memory aborts the core and loses what it
  // held. The page says so in the window's words, starts a new core while
  // the box is up and gives it the source pane; the results it did not
  // get are emptied, and the page goes on.
  private recovering = false;
  private async coreFailed(): Promise<void> {
    if (this.recovering) return;
    this.recovering = true;
    const next = restartCore();
    this.runPanel.forget();
    await showMessage(this.texts.noMemoryCaption, this.texts.noMemory);
    this.core = await next;
    this.session = new this.core.Session();
    this.session.setPane(1, this.pane(0).state.doc.toString());
    this.edited.clear();
    this.showResultPanes();
    for (const kind of ["link", "error", "band", "run", "stop"]) this.clearMarks(kind);
    this.followTree();
    this.followScheme();
    this.refresh();
    this.recovering = false;
  }

  // The window's shortcuts, as far as the browser lets the page have them,
  // and Alt+PgDn/PgUp through the result pages (the browser keeps
  // Ctrl+Tab and Ctrl+PgDn for its own tabs). An Alt chord that is no
  // command types nothing.
  private shortcut(e: KeyboardEvent): void {
    if (document.querySelector("dialog[open]")) return;
    const ctrl = e.ctrlKey && !e.altKey && !e.metaKey;
    const alt = e.altKey && !e.ctrlKey && !e.metaKey;
    let name = "";
    if (/^F([1-5])$/.test(e.key) && !e.ctrlKey && !e.altKey && !e.shiftKey) name = `phase${e.key.slice(1)}`;
    else if (e.key === "F10" && !e.ctrlKey && !e.altKey && !e.shiftKey) name = "runAll";
    else if (ctrl && !e.shiftKey && (e.code === "KeyN" || e.code === "KeyO" || e.code === "KeyS" || e.code === "KeyQ"))
      name = { KeyN: "newSource", KeyO: "loadSource", KeyS: "saveSource", KeyQ: "exit" }[e.code]!;
    else if (alt && !e.shiftKey && (e.key === "PageDown" || e.key === "PageUp")) this.turnPage(e.key === "PageDown" ? 1 : -1);
    else if (alt && mnemonicLetters(e).length > 0) this.menuBar.openByLetter(e);  // a menu, About, or nothing at all
    else return;
    e.preventDefault();
    e.stopPropagation();
    const item = this.items.get(name);
    if (item && !item.disabled) this.commands[name]();
  }

  private runPhase(k: number): void {
    if (!this.available(`phase${k}` as Command)) return;
    this.command([k], () => this.session.runPhase(k), k === 4);
  }

  // Whether the core offers the command now.
  private available(command: Command): boolean {
    return this.session.available()[kCommands.indexOf(command)];
  }

  // The command at work, for automation to wait on.
  working: Promise<void> = Promise.resolve();

  // A phase command: the edited panes go to the core, the phases run one
  // by one, and their results come back. A progress window names the
  // phase at work once the command has lasted kProgressDelayMs, or at once
  // on a source of kProgressAtOnce characters or more; the page draws it
  // between the phases (a command with no progress window ends at once).
  private command(phases: number[], run: (k: number) => void, checks: boolean): void {
    this.working = this.work(phases, run, checks);
  }

  private async work(phases: number[], run: (k: number) => void, checks: boolean): Promise<void> {
    this.handOver();
    this.clearMarks("link");
    this.clearMarks("error");
    const start = performance.now();
    let progress: ReturnType<typeof showProgress> | null = null;
    const step = async (text: string) => {
      if (!progress && (this.pane(0).state.doc.length >= kProgressAtOnce || performance.now() - start >= kProgressDelayMs))
        progress = showProgress();
      if (!progress) return;
      progress.set(text);
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    };
    try {
      for (const k of phases) {
        await step(this.texts.phaseSteps[k - 1]);
        run(k);
      }
      await step(this.texts.showing);
      this.showResultPanes();
    } finally {
      (progress as ReturnType<typeof showProgress> | null)?.close();
    }
    this.edited.clear();
    this.refresh();
    this.showPage(this.session.page(), false);
    if (checks) this.showError();
    this.showBands();
    this.followTree();
    this.followScheme();
    this.followRun();
    if (this.session.takeCancelled()) void showMessage(this.texts.runAllCancelledCaption, this.texts.runAllCancelledText);
  }

  // The result panes as the core holds them.
  private showResultPanes(): void {
    for (let memo = 2; memo <= 8; ++memo) setPaneText(this.pane(memo - 1), this.session.paneText(memo));
  }

  // The panel "Разбор" follows the check: shown again after it ran again,
  // closed once its words are gone.
  private followTree(): void {
    if (!this.treePanel.open) return;
    if (this.available("tree")) this.treePanel.start();
    else this.treePanel.close();
  }

  // The panel «Схема» follows the check as «Разбор» does: drawn again
  // after a clean check, closed once there is none.
  private followScheme(): void {
    if (!this.schemePanel.open) return;
    if (this.available("scheme")) this.schemePanel.start();
    else this.schemePanel.close();
  }

  // The panel "Выполнение" follows the assembler pane: started again on
  // its new text, closed once it is empty.
  private followRun(): void {
    if (!this.runPanel.open) return;
    if (this.available("run")) this.runPanel.start();
    else this.runPanel.close();
  }

  private handOver(): void {
    for (const memo of this.edited) this.session.setPane(memo, this.pane(memo - 1).state.doc.toString());
    this.edited.clear();
  }

  // The command items as available as the core says.
  private refresh(): void {
    const available = this.session.available();
    kCommands.forEach((name, i) => (this.items.get(name)!.disabled = !available[i]));
  }

  private showPage(page: number, byUser: boolean): void {
    if (byUser) this.session.setPage(page);
    this.tabs.forEach((tab, i) => {
      tab.setAttribute("aria-selected", String(i === page));
      tab.tabIndex = i === page ? 0 : -1;
      this.pages[i].hidden = i !== page;
    });
    for (const memo of kPagePanes[page]) this.pane(memo - 1).requestMeasure();
  }

  // The next (1) or previous (-1) result page shown. Focus on a tab goes
  // to the new tab, focus in the page that goes to the new page's first pane.
  private turnPage(step: number): void {
    const count = this.pages.length;
    const from = this.session.page(), to = (from + step + count) % count;
    const focused = document.activeElement;
    this.showPage(to, true);
    if (this.tabs.includes(focused as HTMLButtonElement)) this.tabs[to].focus();
    else if (this.pages[from].contains(focused)) this.pane(kPagePanes[to][0] - 1).focus();
  }

  private paneChanged(memo: number, byUser: boolean, cut: number): void {
    if (byUser) {
      this.edited.add(memo);
      if (memo === 1) {
        this.session.sourceChanged();
        this.followTree();
        this.followScheme();
      }
      if (memo === 8) this.handOverAssembler();
      // The links through the pane drop, and the marks that stood for them.
      this.session.edited(memo - 1);
      this.clearMarks("link");
      if (!this.restingOn(memo - 1)) this.showResting(false);
      markPane(this.pane(memo - 1), "error", []);
      if (memo === 1 || memo === 8) this.showBands();
      if (memo === 8) this.runPanel.close();  // the text it ran is gone
    }
    if (cut > 0) this.tell(this.pane(0).dom, fill(this.texts.textCut, kSourceMaxLength, cut));
    this.refresh();
  }

  // Whether the assembler text can run is the core's to say: an edit that
  // may have emptied the pane, or filled an empty one, goes to it at once
  // (any other waits for the next command, as in every pane).
  private handOverAssembler(): void {
    const text = this.pane(7).state.doc;
    if (text.length > 0 && this.available("run")) return;
    this.session.setPane(8, text.toString());
    this.edited.delete(8);
  }

  // "Создать новый": every pane empty, the source pane as an undoable edit.
  private newSource(): void {
    const source = this.pane(0);
    source.dispatch({
      changes: { from: 0, to: source.state.doc.length },
      userEvent: "delete",
      annotations: isolateHistory.of("full"),  // one step of its own for undo
    });
    this.session.setPane(1, "");
    this.newProgram();
    source.focus();
  }

  // A new program in the source pane, which the core holds: the old one's
  // results go, with their marks and the panels and commands that need them.
  private newProgram(): void {
    this.session.newSource();
    this.edited.clear();
    this.showResultPanes();
    for (const kind of ["link", "error", "band"]) this.clearMarks(kind);
    this.followTree();
    this.followScheme();
    this.followRun();
    this.refresh();
  }

  // A file chosen or dropped (automation and the benchmark call it too).
  async load(file: File): Promise<void> {
    const bytes = new Uint8Array(await file.arrayBuffer());
    let result = this.session.loadFile(file.name, bytes, false);
    if (result.message !== undefined) {
      const t = this.texts;
      if (!result.offer) {
        await showMessage(t.fileErrorCaption, result.message);
        return;
      }
      if (!(await askChoice(t.fileErrorCaption, result.message, t.readAsWindows1251, t.cancel))) return;
      result = this.session.loadFile(file.name, bytes, true);
    }
    setPaneText(this.pane(0), result.text ?? new TextDecoder().decode(bytes));  // the core holds it already
    this.newProgram();
  }

  // A save is a download of what the saving window would write, under its
  // default name.
  private save(code: string): void {
    this.handOver();
    const bytes = this.session.saveBytes(code);
    if (!bytes) return;
    const url = URL.createObjectURL(new Blob([bytes], { type: "text/plain;charset=windows-1251" }));
    const link = element("a", { href: url, download: this.texts.saveName });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
  }

  // The marks drawn from the core's answers.

  private clearMarks(kind: string): void {
    for (const [, pane] of this.madePanes()) markPane(pane, kind, []);
  }

  // What the link marks stand for while no pointer rests on a pane, the
  // last of these to move: the caret of a pane, the words the panel
  // «Разбор» picked, the line the run is at; null for nothing.
  private resting: { caret: number } | { words: [number, number] } | { runLine: number } | null = null;

  private restingOn(pane: number): boolean {
    return this.resting !== null && "caret" in this.resting && this.resting.caret === pane;
  }

  private caretMoved(pane: number, line: number, column: number): void {
    this.resting = { caret: pane };
    this.showLinks(this.session.marksAt(pane, line, column), true);
    const words = this.session.wordsAt(pane, line, column);
    if (words) this.treePanel.selectWords(words[0], words[1]);
    if (words) this.schemePanel.selectWords(words[0]);
  }

  // Words of the check's tree marked in every pane, until a caret moves again.
  markWords(first: number, last: number): void {
    this.resting = { words: [first, last] };
    this.showLinks(this.session.wordMarks(first, last), true);
  }

  treeClosed(): void {
    if (this.resting && "words" in this.resting) this.resting = null;
    this.clearMarks("link");
  }
  schemeClosed(): void {
    this.treeClosed();
  }

  // The marks of what rests marked (see `resting`), drawn again.
  private showResting(scroll: boolean): void {
    const resting = this.resting;
    if (!resting) {
      this.clearMarks("link");
    } else if ("words" in resting) {
      this.showLinks(this.session.wordMarks(...resting.words), scroll);
    } else if ("runLine" in resting) {
      this.showLinks(this.session.marksAt(7, resting.runLine, 0), scroll);
    } else {
      const view = this.pane(resting.caret);
      const { line, column } = placeOf(view.state, view.state.selection.main.head);
      this.showLinks(this.session.marksAt(resting.caret, line, column), scroll);
    }
  }

  // The pointer resting on a pane marks the item under it; once it leaves,
  // the marks of what rests marked come back.
  private hovered(pane: number, place: { line: number; column: number } | null): void {
    if (place) this.showLinks(this.session.marksAt(pane, place.line, place.column), false);
    else this.showResting(false);
  }

  // Marks the item's counterparts in every pane but its own; a caret move
  // also scrolls each pane to its first mark.
  private showLinks(marks: LinkMarks | null, scroll: boolean): void {
    if (!marks) return;
    this.madePanes().forEach(([m, view]) => {
      const list = lineMarks(view, marks.lines[m], "cm-linked-line");
      if (m <= 1) list.push(...spanMarks(view, marks.spans[m], "cm-linked"));
      markPane(view, "link", list);
      if (scroll && list.length > 0) view.dispatch({ effects: EditorView.scrollIntoView(list[0].from, { y: "nearest" }) });
    });
  }

  // The failing word marked in the source pane with the caret on it (or
  // the caret just after the last word), its word and lexeme in Memo3 and Memo6.
  private showError(): void {
    const error = this.session.errorMarks();
    if (!error) return;
    for (const [memo, line] of [[3, error.wordLine], [6, error.lexemeLine]]) {
      if (line < 0) continue;
      const view = this.pane(memo - 1);
      const marks = lineMarks(view, [[line, line]], "cm-error-line");
      markPane(view, "error", marks);
      if (marks.length) view.dispatch({ effects: EditorView.scrollIntoView(marks[0].from, { y: "nearest" }) });
    }
    if (!error.at) return;
    const source = this.pane(0);
    const at = offsetOf(source, error.at.line, error.at.column);
    markPane(source, "error", error.last ? spanMarks(source, [{ first: error.at, last: error.last }], "cm-error-place")
      : [{ from: at, to: at, className: "cm-error-place" }]);
    source.dispatch({ selection: { anchor: at }, scrollIntoView: true });
    source.focus();
  }

  // Each statement and its block of assembler lines in the same colour,
  // the colours taken in turn.
  private showBands(): void {
    if (!this.bands) {
      for (const memo of [1, 8]) markPane(this.pane(memo - 1), "band", []);
      return;
    }
    const source: Mark[] = [], asm: Mark[] = [];
    this.session.bands().forEach((band, n) => {
      const colour = `cm-band-${n % kBandColours}`;
      asm.push(...lineMarks(this.pane(7), [band.asmLines], colour));
      if (band.source) source.push(...spanMarks(this.pane(0), [band.source], colour));
    });
    markPane(this.pane(0), "band", source);
    markPane(this.pane(7), "band", asm);
  }

  // Memo8's tooltip: the line's note, then the statement it comes from.
  private assemblerTip(line: number): string {
    this.handOver();
    const run = new this.core.Run(this.session);
    const note = run.note(line);
    run.delete();
    return [note, this.session.statementTip(line)].filter((part) => part).join("\n");
  }

  private toggleBands(): void {
    this.bands = !this.bands;
    this.items.get("statementBands")!.setAttribute("aria-checked", String(this.bands));
    this.showBands();
  }

  // The panel "Выполнение", beside the panes like «Разбор».
  private startRun(): void {
    this.handOver();
    this.runPanel.start(true);
  }
  restingFocus(): HTMLElement {
    return this.pane(0).contentDOM;
  }
  assemblerText(): string {
    return this.pane(7).state.doc.toString();
  }
  runClosed(): void {
    this.markRunLine(-1);
    this.markStopLine(-1);
    if (!this.recovering) this.schemePanel.runEnded();  // else the core it would ask is gone
  }
  runAt(run: Run): void {
    this.schemePanel.runAt(run);
  }
  // The line about to run marked in Memo8 and scrolled into view, its
  // statement marked in Memo1 through the links; -1 takes the mark away.
  markRunLine(line: number): void {
    const memo8 = this.pane(7);
    if (line < 0 || line >= memo8.state.doc.lines) {
      this.resting = null;
      markPane(memo8, "run", []);
      this.clearMarks("link");
      return;
    }
    this.resting = { runLine: line };  // until a caret moves again
    const from = memo8.state.doc.line(line + 1).from;
    markPane(memo8, "run", [{ from, to: from, className: "cm-run-line", line: true }]);
    memo8.dispatch({ effects: EditorView.scrollIntoView(from, { y: "nearest" }) });
    this.showResting(true);
  }
  // The line a stopped run stopped on, marked in red; -1 takes it away.
  markStopLine(line: number): void {
    const memo8 = this.pane(7);
    if (line < 0 || line >= memo8.state.doc.lines) {
      markPane(memo8, "stop", []);
      return;
    }
    const from = memo8.state.doc.line(line + 1).from;
    markPane(memo8, "stop", [{ from, to: from, className: "cm-stop-line", line: true }]);
    memo8.dispatch({ effects: EditorView.scrollIntoView(from, { y: "nearest" }) });
  }

  // A message just under the anchor, or over its lower edge where the
  // window ends first; inside the window either way.
  private tell(anchor: HTMLElement, text: string): void {
    const box = element("div", { className: "toast", role: "status" } as Partial<HTMLDivElement>, text);
    this.mainArea.append(box);
    const rect = anchor.getBoundingClientRect(), size = box.getBoundingClientRect();
    const room = document.documentElement.clientWidth, bottom = document.documentElement.clientHeight;
    box.style.left = `${Math.max(kToastMargin, Math.min(rect.left, room - size.width - kToastMargin))}px`;
    box.style.top = `${Math.max(kToastMargin, Math.min(rect.bottom + 2, bottom - size.height - kToastMargin))}px`;
    setTimeout(() => box.remove(), 4000);
  }
}

startCore().then((core) => {
  const window = new MainWindow(core, document.getElementById("app")!);
  (globalThis as unknown as { minipas: MainWindow }).minipas = window;
  document.body.dataset.ready = "true";
  document.body.dataset.readyAt = performance.now().toFixed(1);  // since the page was asked for
  requestAnimationFrame(() => setTimeout(() => window.makeRest()));
});
