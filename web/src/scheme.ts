// The panel «Схема» beside the panes: the flowchart of the program the
// check accepted, drawn by the core as SVG. A click on a statement's shape
// marks its words in the panes, as a caret does; a caret in a pane marks
// its statement's shape; on the chart the arrow keys go from statement to
// statement. During a run the statement about to run is marked and the
// branch it takes out of a CASE drawn thicker. The chart, the statements
// it draws and its marks are the core's; the panel keeps only their count.
import { type Run, type Session, type Texts } from "./core";
import { FocusReturn } from "./focus";
import { make } from "./dom";

// What the panel needs of the main window.
export interface SchemeHost {
  readonly session: Session;
  readonly texts: Texts;
  markWords(first: number, last: number): void;
  schemeClosed(): void;
  restingFocus(): HTMLElement;  // where focus goes when what opened the panel is gone
}

export class SchemePanel {
  readonly element: HTMLElement;
  private readonly picture: HTMLElement;
  private readonly buttons: Record<"save" | "close", HTMLButtonElement>;
  private count = 0;  // the program's statements
  private readonly focus: FocusReturn;

  constructor(private readonly host: SchemeHost) {
    const t = host.texts;
    this.element = make("section", { className: "side schemepanel", hidden: true });
    this.element.setAttribute("aria-labelledby", "scheme-caption");
    this.element.addEventListener("keydown", (e) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      this.close();
    });
    this.focus = new FocusReturn(this.element, () => host.restingFocus());
    this.picture = make("div", { className: "picture", tabIndex: 0 });
    this.picture.dataset.scheme = "picture";
    this.picture.setAttribute("role", "group");
    this.picture.setAttribute("aria-labelledby", "scheme-caption");
    this.picture.addEventListener("click", (e) => this.clicked(e));
    this.picture.addEventListener("keydown", (e) => this.key(e));
    const button = (name: keyof SchemePanel["buttons"], text: string, run: () => void) => {
      const b = make("button", { type: "button" }, text);
      b.dataset.scheme = name;
      b.addEventListener("click", run);
      return b;
    };
    this.buttons = {
      save: button("save", t.schemeSave, () => this.save()),
      close: button("close", t.schemeClose, () => this.close()),
    };
    this.element.append(make("h2", { id: "scheme-caption" }, t.schemeCaption),
      make("div", { className: "buttons" }, this.buttons.save, this.buttons.close), this.picture);
  }

  get open(): boolean {
    return !this.element.hidden;
  }

  // The chart of the program as phase 4 left it, nothing marked. Opened
  // by the student, the panel takes focus on the chart.
  start(byStudent = false): void {
    this.count = this.host.session.startScheme();
    this.element.hidden = false;
    this.draw();
    this.picture.scrollTo(0, 0);
    if (byStudent) this.focus.take(this.picture);
  }

  // Closed, focus given back to what opened it if it was in the panel.
  close(): void {
    if (!this.open) return;
    this.focus.give();
    this.element.hidden = true;
    this.host.schemeClosed();
  }

  // A caret in a pane on words first to last: their statement's shape
  // marked and scrolled to (no mark outside every statement).
  selectWords(first: number): void {
    if (this.open) this.mark(this.host.session.statementOfWord(first));
  }

  // The run shown in its panel: its statement about to run marked.
  runAt(run: Run): void {
    if (this.open && this.host.session.schemeRunAt(run)) this.draw();
    if (this.open) this.scrollTo(this.current());
  }

  // The run gone: the branch it took no longer drawn.
  runEnded(): void {
    if (!this.open) return;
    this.host.session.schemeRunEnded();
    this.draw();
  }

  private mark(statement: number): void {
    if (this.host.session.markStatement(statement)) this.draw();
    this.scrollTo(statement);
  }

  private draw(): void {
    this.picture.innerHTML = this.host.session.schemeSvg().replace(/^<\?xml[^>]*>\s*/, "");
  }

  private current(): number {
    const shape = this.picture.querySelector<SVGElement>('[data-highlight="current"]');
    return Number(shape?.closest("[data-statement]")?.getAttribute("data-statement") ?? 0);
  }

  private scrollTo(statement: number): void {
    this.picture.querySelector(`#statement-${statement}`)?.scrollIntoView({ block: "nearest", inline: "nearest" });
  }

  // A statement chosen on the chart: its shape marked, its words in the panes.
  // A statement the chart does not draw moves its window there first.
  private choose(statement: number): void {
    this.mark(statement);
    const words = this.host.session.statementWords(statement);
    if (words) this.host.markWords(words[0], words[1]);
  }

  private clicked(e: MouseEvent): void {
    const shape = (e.target as Element).closest("[data-statement]");
    if (shape) this.choose(Number(shape.getAttribute("data-statement")));
  }

  // Down and up to the next and previous statement, Home and End to the
  // first and last.
  private key(e: KeyboardEvent): void {
    const at = this.current();
    const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 1, End: this.count }[e.key];
    if (to === undefined) return;
    e.preventDefault();
    this.choose(Math.max(1, Math.min(to, this.count)));
  }

  // «Сохранить рисунок...»: the chart shown, downloaded as SVG.
  private save(): void {
    const url = URL.createObjectURL(new Blob([this.host.session.schemeSvg()], { type: "image/svg+xml" }));
    const link = make("a", { href: url, download: this.host.texts.schemeName });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
  }
}
