// The panel "Выполнение" beside the panes, never over them: the run of
// the assembler pane's text. The variables with their starting values
// (editable), their values and hexadecimal forms; AX, the zero flag; the
// line about to run (or the one the run stopped on) with its note; step,
// run to the end, start again. The run, its texts and its rules come from
// the core; the panel keeps only the starting values typed in.
import { fill, type Core, type Run, type Session, type Texts } from "./core";
import { canFocus, FocusReturn, passFocus } from "./focus";
import { make } from "./dom";

// What the panel needs of the main window.
export interface RunHost {
  readonly core: Core;
  readonly session: Session;
  readonly texts: Texts;
  assemblerText(): string;
  markRunLine(line: number): void;  // -1 takes the mark away
  markStopLine(line: number): void;
  runAt(run: Run): void;  // the run shown as it stands
  runClosed(): void;
  restingFocus(): HTMLElement;  // where focus goes when what opened the panel is gone
}

const kTipMs = 4000;

export class RunPanel {
  readonly element: HTMLElement;
  private readonly rows: HTMLElement;
  private readonly ax: HTMLElement;
  private readonly zf: HTMLElement;
  private readonly nextLine: HTMLElement;
  private readonly note: HTMLElement;
  private readonly status: HTMLElement;
  private readonly buttons: Record<"step" | "end" | "restart" | "close", HTMLButtonElement>;
  private run: Run | null = null;
  private inputs: HTMLInputElement[] = [];
  private values: HTMLElement[] = [];
  private hexes: HTMLElement[] = [];
  // The text the run was started on and the starting values typed in:
  // opened again on the same text, the run keeps them.
  private text = "";
  private readonly starts = new Map<string, string>();
  private readonly focus: FocusReturn;

  constructor(private readonly host: RunHost) {
    const t = host.texts;
    this.element = make("section", { className: "side runpanel", hidden: true });
    this.element.setAttribute("aria-labelledby", "run-caption");
    this.focus = new FocusReturn(this.element, () => host.restingFocus());
    const table = make("table");
    const head = make("tr");
    for (const column of [...t.runColumns, t.runHexColumn]) head.append(make("th", { scope: "col" }, column));
    this.rows = make("tbody");
    table.append(make("thead", {}, head), this.rows);
    this.ax = make("span", { id: "run-ax" });
    this.zf = make("span", { id: "run-zf" });
    this.nextLine = make("div", { id: "run-next" });
    this.note = make("div", { id: "run-note" });
    this.status = make("div", { id: "run-status", role: "status" } as Partial<HTMLDivElement>);
    const button = (name: keyof RunPanel["buttons"], text: string, action: () => void) => {
      const b = make("button", { type: "button" }, text);
      b.dataset.run = name;
      b.addEventListener("click", action);
      return b;
    };
    this.buttons = {
      step: button("step", t.runStep, () => (this.run?.step(), this.show())),
      end: button("end", t.runToEnd, () => (this.run?.runToEnd(), this.show())),
      restart: button("restart", t.runRestart, () => (this.run?.restart(), this.show())),
      close: button("close", t.runClose, () => this.close()),
    };
    this.element.addEventListener("keydown", (e) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      this.close();
    });
    this.element.append(make("h2", { id: "run-caption" }, t.runCaption),
      make("div", { className: "variables" }, table),
      make("div", { className: "state" }, t.runAx, this.ax, t.runZeroFlag, this.zf),
      this.nextLine, this.note, this.status,
      make("div", { className: "buttons" }, this.buttons.step, this.buttons.end, this.buttons.restart, this.buttons.close));
  }

  get open(): boolean {
    return !this.element.hidden;
  }

  // The run from the first line of the assembler pane's text as it is now.
  // Opened by the student, the panel takes focus; started again while
  // open, focus in it stays on the same control.
  start(byStudent = false): void {
    const focused = document.activeElement;
    const inPanel = this.element.contains(focused);
    const variable = (focused as HTMLElement | null)?.dataset?.variable;  // a starting value being edited
    const text = this.host.assemblerText();
    if (text !== this.text) this.starts.clear();
    this.text = text;
    this.run?.delete();
    const run = new this.host.core.Run(this.host.session);
    this.run = run;
    for (const [name, value] of this.starts) run.setStart(name, value);
    run.restart();
    this.table(run);
    this.element.hidden = false;
    this.show();
    if (byStudent) this.focus.take(this.firstButton());
    else if (inPanel && !canFocus(focused))
      (this.inputs.find((input) => input.dataset.variable === variable) ?? this.firstButton())?.focus();
  }

  private firstButton(): HTMLButtonElement | undefined {
    return Object.values(this.buttons).find((b) => !b.disabled);
  }

  // Closed, focus given back to what opened it if it was in the panel.
  close(): void {
    if (!this.open) return;
    this.focus.give();
    this.element.hidden = true;
    this.run?.delete();
    this.run = null;
    this.host.runClosed();
  }

  // Closed without a word to the core, which is gone.
  forget(): void {
    this.run = null;
    this.close();
  }

  // One row a variable: its name, its starting value, its value and hex.
  private table(run: Run): void {
    const t = this.host.texts;
    this.rows.replaceChildren();
    this.inputs = [];
    this.values = [];
    this.hexes = [];
    for (const variable of run.variables()) {
      const input = make("input", { value: this.starts.get(variable.name) ?? variable.value });
      input.dataset.last = input.value;
      input.dataset.variable = variable.name;
      input.setAttribute("aria-label", `${t.runColumns[1]}: ${variable.name}`);
      input.addEventListener("change", () => this.startEdited(input));
      const value = make("td");
      value.dataset.value = variable.name;
      const hex = make("td");
      hex.dataset.hex = variable.name;
      this.inputs.push(input);
      this.values.push(value);
      this.hexes.push(hex);
      this.rows.append(make("tr", {}, make("th", { scope: "row" }, variable.name), make("td", {}, input), value, hex));
    }
  }

  // A starting value typed in: the run starts again from the new values;
  // one that is no INTEGER is refused at once, said under the cell, and
  // the cell goes back to what it held.
  private startEdited(input: HTMLInputElement): void {
    const run = this.run!;
    const name = input.dataset.variable!;
    if (!run.setStart(name, input.value)) {
      this.status.textContent = this.host.texts.runBadStart;
      this.refusal(input);
      input.value = input.dataset.last!;
      return;
    }
    input.value = input.value.trim() === "?" ? "?" : String(Number(input.value.trim()));  // as the run reads it
    input.dataset.last = input.value;
    this.starts.set(name, input.value);
    run.restart();
    this.show();
  }

  // The refusal said in a row of its own just under the cell, over none
  // of the others and no wider than the table, for kTipMs.
  private refusal(input: HTMLInputElement): void {
    this.element.querySelector(".run-tip")?.remove();
    const note = make("td", { colSpan: 4, id: "run-refusal" }, this.host.texts.runBadStart);
    const tip = make("tr", { className: "run-tip" }, note);
    input.closest("tr")!.after(tip);
    input.setAttribute("aria-describedby", note.id);
    setTimeout(() => {
      tip.remove();
      input.removeAttribute("aria-describedby");
    }, kTipMs);
  }

  private show(): void {
    const run = this.run;
    if (!run) return;
    const t = this.host.texts;
    const changes = run.lastChanges();
    run.variables().forEach((variable, i) => {
      this.values[i].textContent = variable.value;
      this.values[i].classList.toggle("changed", changes.includes(variable.name));
      this.hexes[i].textContent = variable.hex;
    });
    this.ax.textContent = run.axText();
    this.ax.classList.toggle("changed", changes.includes("AX"));
    const flag = run.zeroFlag();  // unknown before the first comparison
    this.zf.textContent = flag < 0 ? "?" : String(flag);
    this.zf.classList.toggle("changed", changes.includes("ZF"));
    this.nextLine.textContent = run.nextLineText();
    this.note.textContent = run.nextLineNote();
    const running = run.running();
    const focused = document.activeElement;
    this.buttons.step.disabled = this.buttons.end.disabled = !running;
    passFocus(focused, Object.values(this.buttons));  // a run that ended leaves focus on «Сначала»
    const steps = fill(t.runSteps, run.steps());
    this.status.textContent = running ? steps : `${steps}. ${run.message()}`;
    this.host.markRunLine(run.currentLine());
    this.host.markStopLine(run.stopLine());
    this.host.runAt(run);
  }
}
