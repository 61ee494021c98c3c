// The panel "Разбор" beside the panes: the syntax check at work. The tree
// the check walks, as of a step, growing word by word; what it expects at
// the word it looks at, or why it stopped; the grammar with the rule of
// the current node highlighted and its diagram with the place the check
// reached (in red where it failed); step to the next word, run to the end,
// start again. The tree, the steps and every text come from the core; the
// panel keeps only the step, the selected node and the collapsed nodes.
import { type Session, type Texts, type TreeNode } from "./core";
import { FocusReturn, passFocus } from "./focus";
import { make } from "./dom";

// What the panel needs of the main window.
export interface TreeHost {
  readonly session: Session;
  readonly texts: Texts;
  markWords(first: number, last: number): void;
  treeClosed(): void;
  restingFocus(): HTMLElement;  // where focus goes when what opened the panel is gone
}

export class TreePanel {
  readonly element: HTMLElement;
  private readonly tree: HTMLElement;
  private readonly expectation: HTMLElement;
  private readonly grammar: HTMLElement[] = [];
  private readonly diagram: HTMLElement;
  private readonly buttons: Record<"step" | "end" | "restart" | "close", HTMLButtonElement>;
  private readonly items = new Map<number, HTMLElement>();  // by node, those shown
  private readonly groups = new Map<number, HTMLElement>();  // the lists of their children
  private readonly rules = new Map<number, number>();  // by node, the rule it reads
  private step = 0;
  private lastStep = 0;
  private selected = -1;
  private marked = -1;  // the node drawn as selected
  private readonly collapsed = new Set<number>();
  private readonly focus: FocusReturn;

  constructor(private readonly host: TreeHost) {
    const t = host.texts;
    this.element = make("section", { className: "side treepanel", hidden: true });
    this.element.setAttribute("aria-labelledby", "tree-caption");
    this.element.addEventListener("keydown", (e) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      this.close();
    });
    this.focus = new FocusReturn(this.element, () => host.restingFocus());
    const treeHeading = make("div", { className: "heading", id: "tree-heading" }, make("span", {}, t.treeHeading));
    this.tree = make("ul", { className: "tree" });
    this.tree.setAttribute("role", "tree");
    this.tree.setAttribute("aria-labelledby", "tree-heading");
    this.tree.addEventListener("click", (e) => this.clicked(e));
    this.tree.addEventListener("keydown", (e) => this.key(e));
    this.expectation = make("div", { className: "expectation", role: "status" } as Partial<HTMLDivElement>);
    this.expectation.dataset.treeExpectation = "";
    const grammarHeading = make("div", { className: "heading", id: "grammar-heading" }, make("span", {}, t.grammarHeading));
    const grammar = make("ol", { className: "grammar" });
    grammar.setAttribute("aria-labelledby", "grammar-heading");
    t.grammar.forEach((line, rule) => {
      const item = make("li", {}, line);
      item.dataset.grammarRule = String(rule);
      this.grammar.push(item);
      grammar.append(item);
    });
    this.diagram = make("div", { className: "diagram", tabIndex: 0 });  // it scrolls: keys reach it
    this.diagram.setAttribute("role", "group");
    this.diagram.setAttribute("aria-labelledby", "grammar-heading");
    this.diagram.dataset.treeDiagram = "";
    const button = (name: keyof TreePanel["buttons"], text: string, run: () => void) => {
      const b = make("button", { type: "button" }, text);
      b.dataset.tree = name;
      b.addEventListener("click", run);
      return b;
    };
    this.buttons = {
      step: button("step", t.treeStep, () => this.show(Math.min(this.step + 1, this.lastStep), false)),
      end: button("end", t.treeToEnd, () => this.show(this.lastStep, true)),
      restart: button("restart", t.treeRestart, () => this.show(0, true)),
      close: button("close", t.treeClose, () => this.close()),
    };
    const controls = make("div", { className: "buttons" }, this.buttons.step, this.buttons.end, this.buttons.restart, this.buttons.close);
    this.element.append(make("h2", { id: "tree-caption" }, t.treeCaption), treeHeading, this.tree, this.expectation,
      controls, this.diagram, grammarHeading, grammar);
  }

  get open(): boolean {
    return !this.element.hidden;
  }

  // The check run again on the tables as phase 4 left them: a clean check
  // starts at its first word, a failed one opens on its failing node.
  // Opened by the student, the panel takes focus: «Следующее слово», or
  // the failing node when there is no next word.
  start(byStudent = false): void {
    const { lastStep, open } = this.host.session.startTree();
    this.lastStep = lastStep;
    this.collapsed.clear();
    this.element.hidden = false;
    this.show(open, true);
    if (byStudent) this.focus.take(this.buttons.step.disabled ? this.items.get(this.selected) : this.buttons.step);
  }

  // Closed, focus given back to what opened it if it was in the panel.
  close(): void {
    if (!this.open) return;
    this.focus.give();
    this.element.hidden = true;
    this.host.treeClosed();
  }

  // The tree as of the step, its current node selected and open, the
  // word looked at marked in the panes. After one step forward only the
  // nodes it changed are drawn again; after a jump, every node.
  private show(step: number, all: boolean): void {
    const changed = all || step !== this.step + 1 ? null : this.host.session.treeNodesChanged(step);
    const focused = document.activeElement;
    const inTree = this.tree.contains(focused);
    this.step = step;
    const moment = this.host.session.treeMoment(step);
    if (moment) for (let n = moment.node; n >= 0; n = this.host.session.treeParent(n)) this.collapsed.delete(n);
    this.selected = moment ? moment.node : -1;
    if (changed) this.update(changed);
    else this.draw(this.host.session.treeNodes(step));
    this.expectation.textContent = moment?.text ?? "";
    this.diagram.innerHTML = this.host.session.treeDiagram(step).replace(/^<\?xml[^>]*>\s*/, "");
    this.buttons.step.disabled = this.buttons.end.disabled = step >= this.lastStep;
    passFocus(focused, Object.values(this.buttons));  // at the last word, on to «Сначала»
    if (inTree && !this.tree.contains(document.activeElement)) this.items.get(this.selected)?.focus();  // the tree drawn anew
    if (moment?.word) this.host.markWords(moment.word, moment.word);
  }

  // The nodes as a nested list, in the order the check entered them.
  private draw(nodes: TreeNode[]): void {
    this.items.clear();
    this.groups.clear();
    this.rules.clear();
    this.tree.replaceChildren();
    this.update(nodes);
  }

  // Nodes drawn again with their words as of the step, or added.
  private update(nodes: TreeNode[]): void {
    for (const node of nodes) {
      const shown = this.items.get(node.node);
      if (shown) {
        shown.querySelector(".label")!.textContent = node.text;
        continue;
      }
      const label = make("span", { className: "label" }, node.text);
      const twisty = make("span", { className: "twisty" });
      twisty.setAttribute("aria-hidden", "true");
      const item = make("li", { tabIndex: -1 }, make("div", { className: "node" }, twisty, label));
      item.setAttribute("role", "treeitem");
      item.setAttribute("aria-level", String(node.depth + 1));
      item.setAttribute("aria-selected", "false");
      item.dataset.treeNode = String(node.node);
      this.items.set(node.node, item);
      this.rules.set(node.node, node.rule);
      let parent = node.parent < 0 ? this.tree : this.groups.get(node.parent);
      if (!parent) {
        parent = make("ul", { className: "group" });
        parent.setAttribute("role", "group");
        this.groups.set(node.parent, parent);
        this.items.get(node.parent)!.append(parent);
      }
      parent.append(item);
    }
    this.expand();
  }

  // Each node with children open or closed, as the user left it.
  private expand(): void {
    for (const [node, group] of this.groups) {
      const open = !this.collapsed.has(node);
      this.items.get(node)!.setAttribute("aria-expanded", String(open));
      group.hidden = !open;
    }
    this.mark(false);
  }

  // The selected node shown as selected, the rule it reads highlighted.
  private mark(scroll: boolean): void {
    const before = this.items.get(this.marked);
    before?.setAttribute("aria-selected", "false");
    if (before) before.tabIndex = -1;
    const item = this.items.get(this.selected);
    item?.setAttribute("aria-selected", "true");
    if (item) item.tabIndex = 0;
    this.marked = this.selected;
    const rule = this.rules.get(this.selected) ?? -1;
    this.grammar.forEach((line, r) => {
      line.classList.toggle("current", r === rule);
      if (r === rule) line.setAttribute("aria-current", "true");
      else line.removeAttribute("aria-current");
    });
    item?.scrollIntoView({ block: "nearest" });
    if (scroll) item?.focus();
  }

  // A node picked: its words as of the step marked in every pane.
  private pick(node: number): void {
    this.selected = node;
    this.mark(true);
    const range = this.host.session.nodeRange(node, this.step);
    if (range) this.host.markWords(range[0], range[1]);
  }

  // A caret in a pane on words first to last: the deepest node holding
  // them, or the nearest one around it already shown, selected.
  selectWords(first: number, last: number): void {
    if (!this.open) return;
    let node = this.host.session.deepestNode(first, last);
    while (node > 0 && !this.items.has(node)) node = this.host.session.treeParent(node);
    if (node < 0 || !this.items.has(node)) return;
    for (let n = node; n >= 0; n = this.host.session.treeParent(n)) this.collapsed.delete(n);
    this.selected = node;
    this.expand();
  }

  private toggle(node: number, open: boolean): void {
    if (open) this.collapsed.delete(node);
    else this.collapsed.add(node);
    this.expand();
    this.items.get(this.selected)?.focus();
  }

  private clicked(e: MouseEvent): void {
    const item = (e.target as Element).closest<HTMLElement>("[data-tree-node]");
    if (!item) return;
    const node = Number(item.dataset.treeNode);
    if ((e.target as Element).classList.contains("twisty") && item.hasAttribute("aria-expanded")) {
      this.toggle(node, item.getAttribute("aria-expanded") !== "true");
      return;
    }
    this.pick(node);
  }

  // The tree's keys: up and down through the nodes shown, right opens a
  // node or goes to its first child, left closes it or goes to its parent.
  private key(e: KeyboardEvent): void {
    const shown = [...this.tree.querySelectorAll<HTMLElement>("[data-tree-node]")].filter((i) => i.closest("[hidden]") === null);
    const at = shown.findIndex((i) => Number(i.dataset.treeNode) === this.selected);
    const item = shown[at];
    const expanded = item?.getAttribute("aria-expanded");
    let to = -1;
    if (e.key === "ArrowDown") to = Math.min(at + 1, shown.length - 1);
    else if (e.key === "ArrowUp") to = Math.max(at - 1, 0);
    else if (e.key === "Home") to = 0;
    else if (e.key === "End") to = shown.length - 1;
    else if (e.key === "ArrowRight" && expanded === "false") this.toggle(this.selected, true);
    else if (e.key === "ArrowRight" && expanded === "true") to = at + 1;
    else if (e.key === "ArrowLeft" && expanded === "true") this.toggle(this.selected, false);
    else if (e.key === "ArrowLeft") to = shown.findIndex((i) => Number(i.dataset.treeNode) === this.host.session.treeParent(this.selected));
    else return;
    e.preventDefault();
    if (to >= 0 && shown[to]) this.pick(Number(shown[to].dataset.treeNode));
  }
}
