// The translator compiled to WebAssembly (web/core.cpp): its types as the
// page sees them, and the one call that starts it.

export interface Place {
  line: number;
  column: number;
}

// The bytes of one word in Memo1 or Memo2, first to last.
export interface Span {
  first: Place;
  last: Place;
}

// What to mark for an item: line ranges by pane (0 to 7), word spans in
// Memo1 and Memo2.
export interface LinkMarks {
  lines: [number, number][][];
  spans: Span[][];
}

// A node of the check's tree as of a step: its line without the indent.
export interface TreeNode {
  node: number;
  parent: number;
  depth: number;
  rule: number;
  text: string;
}

// The commands whose availability the core decides, by the menu items'
// names, in the order of Session.available()'s answer (minipas::Command).
export const kCommands = ["phase1", "phase2", "phase3", "phase4", "phase5", "run", "tree", "scheme"] as const;
export type Command = (typeof kCommands)[number];

export interface Session {
  exampleSource(): string;
  setPane(memo: number, text: string): void;
  paneText(memo: number): string;
  sourceChanged(): void;
  runPhase(k: number): boolean;
  runAll(): boolean;
  runAllStep(k: number): boolean;
  available(): boolean[];  // by kCommands
  page(): number;
  setPage(page: number): void;
  takeCancelled(): boolean;
  newSource(): void;  // the results, the tables, the links and what needs them go
  saveBytes(code: string): Uint8Array<ArrayBuffer> | null;
  // The text of the accepted bytes, or utf8 when they are it in UTF-8
  // (a byte-order mark dropped, as the core drops it), or the message
  // that refuses them.
  // offer: the refusal offers to read the bytes as Windows-1251, which
  // asWindows1251 does.
  loadFile(name: string, bytes: Uint8Array, asWindows1251: boolean): { text?: string; utf8?: boolean; message?: string; offer?: boolean };
  edited(pane: number): void;
  marksAt(pane: number, line: number, column: number): LinkMarks | null;
  wordMarks(first: number, last: number): LinkMarks | null;
  wordsAt(pane: number, line: number, column: number): [number, number] | null;
  startTree(): { ok: boolean; lastStep: number; open: number };
  treeNodes(step: number): TreeNode[];
  treeNodesChanged(step: number): TreeNode[];
  treeMoment(step: number): { node: number; word: number; text: string } | null;
  nodeRange(node: number, step: number): [number, number] | null;
  deepestNode(first: number, last: number): number;
  treeParent(node: number): number;
  treeDiagram(step: number): string;  // SVG: the rule's diagram, the check's place marked
  startScheme(): number;  // the flowchart anew; the program's statements
  schemeSvg(): string;
  markStatement(statement: number): boolean;  // true when the chart is to be drawn again
  statementOfWord(word: number): number;
  statementWords(statement: number): [number, number] | null;
  schemeRunAt(run: Run): boolean;  // true when the chart is to be drawn again
  schemeRunEnded(): void;
  errorMarks(): { wordLine: number; lexemeLine: number; at: Place | null; last: Place | null } | null;
  bands(): { asmLines: [number, number]; source: Span | null }[];
  lexemeTip(line: number): string;
  statementTip(line: number): string;
}

export interface Run {
  setStart(name: string, text: string): boolean;
  restart(): void;
  step(): boolean;
  runToEnd(): void;
  running(): boolean;
  ended(): boolean;
  message(): string;
  currentLine(): number;
  stopLine(): number;  // the line a run stopped on without ending, or -1
  nextLineText(): string;
  nextLineNote(): string;
  axText(): string;  // with its hexadecimal form
  zeroFlag(): number;  // -1 before the first comparison
  steps(): number;
  note(line: number): string;
  variablesText(): string;
  variables(): { name: string; value: string; hex: string }[];
  lastChanges(): string[];
  delete(): void;
}

export interface Texts {
  caption: string;
  sourceHeading: string;
  pageCaptions: string[];
  headings: string[];
  sourceMenu: string;
  newSource: string;
  loadSource: string;
  saveSource: string;
  exit: string;
  optionsMenu: string;
  font: string;
  statementBands: string;
  phasesMenu: string;
  phases: string[];
  runAll: string;
  runMenuItem: string;
  about: string;
  buttonHelps: string[];
  paneNames: string[];
  fileErrorCaption: string;
  readAsWindows1251: string;
  cancel: string;
  phaseSteps: string[];
  showing: string;
  editItems: string[];  // the panes' context menu: undo, redo, cut, copy, paste, delete, select all
  textCut: string;
  noMemoryCaption: string;
  noMemory: string;
  runAllCancelledCaption: string;
  runAllCancelledText: string;
  saveName: string;
  runCaption: string;
  runColumns: string[];
  runHexColumn: string;
  runAx: string;
  runZeroFlag: string;
  runStep: string;
  runToEnd: string;
  runRestart: string;
  runClose: string;
  runSteps: string;
  runBadStart: string;
  fromStatement: string;
  treeCaption: string;
  treeMenuItem: string;
  treeHeading: string;
  grammarHeading: string;
  treeStep: string;
  treeToEnd: string;
  treeRestart: string;
  treeClose: string;
  grammar: string[];
  schemeCaption: string;
  schemeMenuItem: string;
  schemeSave: string;
  schemeClose: string;
  schemeName: string;
  aboutCaption: string;
  aboutYears: string;
  aboutAuthorHeading: string;
  aboutAuthor: string;
  aboutMailLink: string;
  aboutWebLink: string;
  aboutOk: string;
}

export interface Core {
  Session: new () => Session;
  Run: new (session: Session) => Run;
  texts(): Texts;
}

// Started by the page's first script (web/build.mjs), before this code is read.
declare const minipasCore: Promise<Core>;

export function startCore(): Promise<Core> {
  return minipasCore;
}

declare function createCore(): Promise<Core>;

// A new core in place of one that aborted (it keeps nothing of it).
export function restartCore(): Promise<Core> {
  return createCore();
}

// Whether an error is the core failing: memory run out. Built without
// catching exceptions, the core lets std::bad_alloc out as a bare number
// (where it was thrown) or aborts; either way it is of no more use. The
// translator itself throws nothing.
export function coreAborted(error: unknown): boolean {
  return typeof error === "number" || error instanceof WebAssembly.RuntimeError;
}

// "%1", "%2"… of a text filled in, as the windows fill theirs.
export function fill(text: string, ...args: (string | number)[]): string {
  return text.replace(/%(\d)/g, (mark, n) => (Number(n) <= args.length ? String(args[Number(n) - 1]) : mark));
}

// A menu text without its "&", and the letter the "&" marks.
export function mnemonic(text: string): { label: string; key: string; at: number } {
  const at = text.indexOf("&");
  if (at < 0) return { label: text, key: "", at: -1 };
  return { label: text.slice(0, at) + text.slice(at + 1), key: text.charAt(at + 1).toLowerCase(), at };
}
