// The eight panes: CodeMirror editors on pale yellow, with the marks the
// window draws over them (the error's place, the linked text, the run's
// line). The panes only draw: what to mark comes from the core.
import { defaultKeymap, history, historyKeymap, redoDepth, undoDepth } from "@codemirror/commands";
import { Compartment, EditorState, Prec, StateEffect, StateField, Transaction, Annotation, type Extension, type ChangeSpec } from "@codemirror/state";
import { Decoration, EditorView, WidgetType, drawSelection, highlightSpecialChars, hoverTooltip, keymap, type Command,
  type DecorationSet } from "@codemirror/view";
import { editMenu } from "./editmenu";

// A change made by the page itself (a phase's result, a loaded file), not
// by the user: it bypasses the source pane's limit.
export const byPage = Annotation.define<boolean>();

export interface Mark {
  from: number;
  to: number;
  className: string;
  line?: boolean;  // the whole line that holds `from`
}

// The marks of one kind ("error", "link", "run", "band") on a pane.
const setMarks = StateEffect.define<{ kind: string; marks: Mark[] }>();

const marksField = StateField.define<Map<string, DecorationSet>>({
  create: () => new Map(),
  update(value, tr) {
    let next = value;
    if (tr.docChanged) {
      next = new Map();
      for (const [kind, set] of value) next.set(kind, set.map(tr.changes));
    }
    for (const effect of tr.effects) {
      if (!effect.is(setMarks)) continue;
      if (next === value) next = new Map(value);
      const ranges = effect.value.marks
        .filter((m) => m.line || m.to >= m.from)
        .map((m) =>
          m.line
            ? Decoration.line({ class: m.className }).range(m.from)
            : m.to > m.from
            ? Decoration.mark({ class: m.className }).range(m.from, m.to)
            : Decoration.widget({ widget: new CaretWidget(m.className), side: 1 }).range(m.from),
        );
      next.set(effect.value.kind, Decoration.set(ranges, true));
    }
    return next;
  },
  provide: (field) => EditorView.decorations.computeN([field], (state) => [...state.field(field).values()]),
});

// An empty place (the end of a line) marked by a thin bar.
class CaretWidget extends WidgetType {
  constructor(readonly className: string) {
    super();
  }
  eq(other: CaretWidget): boolean {
    return other.className === this.className;
  }
  toDOM(): HTMLElement {
    const bar = document.createElement("span");
    bar.className = this.className + " cm-error-caret";
    bar.textContent = "\u200b";
    return bar;
  }
}

const kDwellMs = 400;

// A position as the core's line and column, both from 0.
export function placeOf(state: EditorState, pos: number): { line: number; column: number } {
  const line = state.doc.lineAt(pos);
  return { line: line.number - 1, column: pos - line.from };
}

export function markPane(view: EditorView, kind: string, marks: Mark[]): void {
  view.dispatch({ effects: setMarks.of({ kind, marks }) });
}

// A line-and-column place of the core, as a position in the pane.
export function offsetOf(view: EditorView, line: number, column: number): number {
  const doc = view.state.doc;
  if (line + 1 > doc.lines) return doc.length;
  const l = doc.line(line + 1);
  return Math.min(l.from + column, l.to);
}

// Each pane's undo history, apart so that it can start anew.
const undoHistory = new Compartment();

// Replaces the pane's text without a way back, nor to any text before it.
export function setPaneText(view: EditorView, text: string): void {
  if (view.state.doc.length === text.length && view.state.doc.toString() === text) return;
  view.dispatch({
    changes: { from: 0, to: view.state.doc.length, insert: text },
    annotations: [byPage.of(true), Transaction.addToHistory.of(false)],
  });
  if (undoDepth(view.state) + redoDepth(view.state) === 0) return;
  view.dispatch({ effects: undoHistory.reconfigure([]) });
  view.dispatch({ effects: undoHistory.reconfigure(history()) });
}

// A cut paste or drop into the source pane: how many characters stayed out.
export const textCut = StateEffect.define<number>();

// The source pane holds at most `limit` characters: typing past it does
// nothing; a paste or drop takes what fits and says what it left out.
export function sourceLimit(limit: number): Extension {
  return EditorState.transactionFilter.of((tr) => {
    if (!tr.docChanged || tr.annotation(byPage) || tr.newDoc.length <= limit) return tr;
    if (tr.newDoc.length <= tr.startState.doc.length) return tr;  // no longer than it was
    let room = limit - tr.startState.doc.length;
    tr.changes.iterChanges((fromA, toA) => (room += toA - fromA));
    const changes: ChangeSpec[] = [];
    let dropped = 0;
    tr.changes.iterChanges((fromA, toA, _fromB, _toB, inserted) => {
      const text = inserted.toString();
      const kept = text.slice(0, Math.max(0, room));
      room -= kept.length;
      dropped += text.length - kept.length;
      changes.push({ from: fromA, to: toA, insert: kept });
    });
    if (tr.isUserEvent("input.type") || tr.isUserEvent("input.complete")) return [];
    return [{ changes, userEvent: "input.paste", effects: textCut.of(dropped), scrollIntoView: true }];
  });
}

// Enter breaks the line and does nothing more: a pane does not indent the
// new line. It is typing, so the source pane's limit refuses it as it
// refuses a typed letter.
const insertLineBreak: Command = ({ state, dispatch }) => {
  dispatch(state.update(state.replaceSelection(state.lineBreak), { scrollIntoView: true, userEvent: "input.type" }));
  return true;
};
const lineBreakKeys = Prec.high(keymap.of([
  { key: "Enter", run: insertLineBreak, shift: insertLineBreak },
  { key: "Mod-Enter", run: insertLineBreak },
]));

export interface PaneOptions {
  name: string;
  onChange: (update: { byUser: boolean; cut: number }) => void;
  onCaret?: (line: number, column: number) => void;
  onHover?: (place: { line: number; column: number } | null) => void;
  tooltip?: (line: number) => string;
  editMenu?: string[];  // the context menu's texts
  extra?: Extension[];
}

export function createPane(parent: HTMLElement, text: string, options: PaneOptions): EditorView {
  const extensions: Extension[] = [
    highlightSpecialChars(),
    undoHistory.of(history()),
    drawSelection(),
    keymap.of([...defaultKeymap, ...historyKeymap]),
    lineBreakKeys,
    marksField,
    // tabindex: a pane that scrolls is known to take focus (its text is editable, so it does anyway).
    EditorView.contentAttributes.of({ "aria-label": options.name, "aria-multiline": "true", tabindex: "0" }),
    EditorView.updateListener.of((update) => {
      let cut = 0;
      for (const tr of update.transactions) for (const e of tr.effects) if (e.is(textCut)) cut += e.value;
      if (update.docChanged) {
        const byUser = update.transactions.some((tr) => tr.docChanged && !tr.annotation(byPage));
        options.onChange({ byUser, cut });
      }
      if (options.onCaret && update.selectionSet && update.view.hasFocus) {
        const { line, column } = placeOf(update.state, update.state.selection.main.head);
        options.onCaret(line, column);
      }
    }),
    ...(options.editMenu ? [editMenu(options.editMenu)] : []),
    ...(options.extra ?? []),
  ];
  if (options.onCaret) {
    const onCaret = options.onCaret;
    extensions.push(
      EditorView.domEventHandlers({
        focus: (_e, view) => {
          const { line, column } = placeOf(view.state, view.state.selection.main.head);
          onCaret(line, column);
        },
      }),
    );
  }
  if (options.onHover) {
    // The pointer resting on an item for a moment marks its counterparts.
    const onHover = options.onHover;
    let timer: ReturnType<typeof setTimeout> | undefined;
    extensions.push(
      EditorView.domEventHandlers({
        mousemove: (e, view) => {
          clearTimeout(timer);
          timer = setTimeout(() => {
            const pos = view.posAtCoords({ x: e.clientX, y: e.clientY });
            if (pos !== null) onHover(placeOf(view.state, pos));
          }, kDwellMs);
        },
        mouseleave: () => {
          clearTimeout(timer);
          onHover(null);
        },
      }),
    );
  }
  if (options.tooltip) {
    const tip = options.tooltip;
    extensions.push(
      hoverTooltip((view, pos) => {
        const line = view.state.doc.lineAt(pos);
        const text = tip(line.number - 1);
        if (!text) return null;
        return {
          pos: line.from,
          end: line.to,
          above: true,
          create: () => {
            const dom = document.createElement("div");
            dom.className = "minipas-tip";
            dom.textContent = text;
            return { dom };
          },
        };
      }),
    );
  }
  return new EditorView({ state: EditorState.create({ doc: text, extensions }), parent });
}
