// The editing component's side of the page: runs in its own script world, so the page's own
// scripts (which stay off) never see it. It carries out the operations that the browser has no
// editing command for (tables, positioned elements, borders), reports every command's status and
// its status text to the host, and keeps pasted and dropped content out: the host pastes it
// cleaned.
(function () {
  'use strict';
  const SUPPORTED = 1, ENABLED = 2, LATCHED = 4;
  let host = null;
  let constrained = false;
  const borders = new CSSStyleSheet();
  borders.replaceSync('table, td, th { outline: 1px dashed #9aa3ad; outline-offset: -1px; }');

  function selectedNode() {
    const selection = document.getSelection();
    if (!selection || selection.rangeCount === 0) return null;
    let node = selection.getRangeAt(0).startContainer;
    if (node.nodeType === Node.ELEMENT_NODE && selection.getRangeAt(0).startOffset < node.childNodes.length &&
        !selection.isCollapsed) {
      node = node.childNodes[selection.getRangeAt(0).startOffset];
    }
    return node && node.nodeType === Node.ELEMENT_NODE ? node : node && node.parentElement;
  }
  function cell() {
    const node = selectedNode();
    return node ? node.closest('td, th') : null;
  }
  // The element that positioning works on: a selected picture, else the block around the caret.
  function element() {
    const node = selectedNode();
    if (!node || node === document.body || !document.body.contains(node)) return null;
    if (node.tagName === 'IMG') return node;
    const block = node.closest('[style*="absolute"], p, div, table, h1, h2, h3, h4, h5, h6, pre, address');
    return block && block !== document.body ? block : null;
  }
  function absolute(target) { return target && target.style.position === 'absolute'; }
  function absolutes() {
    return Array.from(document.body.querySelectorAll('*')).filter(absolute);
  }
  function zIndex(target) { return parseInt(target.style.zIndex || '0', 10) || 0; }
  function columnIndex(c) {
    let index = 0;
    for (let at = c.previousElementSibling; at; at = at.previousElementSibling) index += at.colSpan || 1;
    return index;
  }
  function cellAtColumn(row, column) {
    let index = 0;
    for (const c of row.cells) {
      if (index + (c.colSpan || 1) > column) return c;
      index += c.colSpan || 1;
    }
    return null;
  }
  function emptyCell(like) {
    const c = document.createElement(like ? like.tagName.toLowerCase() : 'td');
    c.innerHTML = '<br>';
    return c;
  }
  function placeCaret(target) {
    if (!target) return;
    const range = document.createRange();
    range.selectNodeContents(target);
    range.collapse(true);
    const selection = document.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
  }

  const script = {
    insertRow: { enabled: () => cell(), run() {
      const row = cell().parentElement;
      const added = row.cloneNode(false);
      for (const c of row.cells) { const e = emptyCell(c); e.colSpan = c.colSpan; added.appendChild(e); }
      row.after(added);
      placeCaret(added.cells[0]);
    } },
    insertColumn: { enabled: () => cell(), run() {
      const c = cell();
      const column = columnIndex(c);
      for (const row of c.closest('table').rows) {
        const at = cellAtColumn(row, column);
        if (at) at.after(emptyCell(at)); else row.appendChild(emptyCell(null));
      }
    } },
    deleteRows: { enabled: () => cell(), run() {
      const row = cell().parentElement;
      const table = row.closest('table');
      row.remove();
      if (table.rows.length === 0) table.remove();
    } },
    deleteColumns: { enabled: () => cell(), run() {
      const c = cell();
      const column = columnIndex(c);
      const table = c.closest('table');
      for (const row of Array.from(table.rows)) {
        const at = cellAtColumn(row, column);
        if (!at) continue;
        if ((at.colSpan || 1) > 1) at.colSpan -= 1; else at.remove();
        if (row.cells.length === 0) row.remove();
      }
      if (table.rows.length === 0) table.remove();
    } },
    mergeCells: { enabled: () => cell() && cell().nextElementSibling, run() {
      const c = cell();
      const next = c.nextElementSibling;
      c.colSpan = (c.colSpan || 1) + (next.colSpan || 1);
      while (next.firstChild) c.appendChild(next.firstChild);
      next.remove();
    } },
    splitCell: { enabled: () => cell() && cell().colSpan > 1, run() {
      const c = cell();
      c.colSpan -= 1;
      if (c.colSpan === 1) c.removeAttribute('colspan');
      c.after(emptyCell(c));
    } },
    insertCell: { enabled: () => cell(), run() { cell().after(emptyCell(cell())); } },
    deleteCells: { enabled: () => cell(), run() {
      const c = cell();
      const row = c.parentElement;
      c.remove();
      if (row.cells.length === 0) row.remove();
    } },
    makeAbsolute: { enabled: () => element(), latched: () => absolute(element()), run() {
      const target = element();
      if (absolute(target)) {
        target.style.removeProperty('position');
        target.style.removeProperty('left');
        target.style.removeProperty('top');
        target.style.removeProperty('z-index');
      } else {
        const box = target.getBoundingClientRect();
        target.style.position = 'absolute';
        target.style.left = Math.round(box.left + window.scrollX) + 'px';
        target.style.top = Math.round(box.top + window.scrollY) + 'px';
      }
      if (!target.getAttribute('style')) target.removeAttribute('style');
    } },
    lockElement: { enabled: () => absolute(element()), latched: () => element() && element().hasAttribute('data-locked'),
      run() { element().toggleAttribute('data-locked'); } },
    sendToBack: { enabled: () => absolute(element()), run() {
      element().style.zIndex = Math.min(0, ...absolutes().map(zIndex)) - 1; } },
    bringToFront: { enabled: () => absolute(element()), run() {
      element().style.zIndex = Math.max(0, ...absolutes().map(zIndex)) + 1; } },
    sendBackward: { enabled: () => absolute(element()), run() { element().style.zIndex = zIndex(element()) - 1; } },
    bringForward: { enabled: () => absolute(element()), run() { element().style.zIndex = zIndex(element()) + 1; } },
    sendBelowText: { enabled: () => absolute(element()), run() {
      element().style.zIndex = Math.min(-1, -Math.abs(zIndex(element()))); } },
    bringAboveText: { enabled: () => absolute(element()), run() {
      element().style.zIndex = Math.max(1, Math.abs(zIndex(element()))); } },
    constrain: { enabled: () => true, latched: () => constrained, run(value) { constrained = !!value; } },
    showBorders: { enabled: () => true, latched: () => document.adoptedStyleSheets.includes(borders), run(value) {
      const others = document.adoptedStyleSheets.filter(s => s !== borders);
      document.adoptedStyleSheets = value ? others.concat([borders]) : others;
    } },
    insertTable: { enabled: () => true, run() { return false; } },
    nudgeElement: { enabled: () => absolute(element()), run() { return false; } },
    setAlignment: { enabled: () => absolute(element()), run() { return false; } },
  };

  function colorNumber(text) {
    const rgb = /rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(text || '');
    if (rgb) return (parseInt(rgb[1], 10) << 16) | (parseInt(rgb[2], 10) << 8) | parseInt(rgb[3], 10);
    const hex = /^#([0-9a-f]{6})$/i.exec(text || '');
    return hex ? parseInt(hex[1], 16) : -1;
  }
  function editable() { return document.designMode === 'on'; }

  function status(kind, operation) {
    if (!editable()) return 0;
    if (kind === 'script') {
      const entry = script[operation];
      let flags = SUPPORTED;
      if (entry.enabled()) flags |= ENABLED;
      if (entry.latched && entry.latched()) flags |= LATCHED;
      return flags;
    }
    if (kind === 'host') return SUPPORTED | ENABLED;
    if (kind === 'option') return SUPPORTED | ENABLED;
    let flags = SUPPORTED;
    try {
      if (document.queryCommandEnabled(operation)) flags |= ENABLED;
      if (document.queryCommandState(operation)) flags |= LATCHED;
    } catch (e) { /* a command the browser does not know stays disabled */ }
    return flags;
  }

  window.qvEditor = {
    commands: [],
    state() {
      const flags = {};
      for (const [number, kind, operation] of this.commands) flags[number] = status(kind, operation);
      let fontName = document.queryCommandValue('fontName') || '';
      fontName = fontName.split(',')[0].trim().replace(/^["']|["']$/g, '');
      return {
        flags,
        blockFormat: document.queryCommandValue('formatBlock') || '',
        fontName,
        fontSize: parseInt(document.queryCommandValue('fontSize'), 10) || 0,
        foreColor: colorNumber(document.queryCommandValue('foreColor')),
      };
    },
    report() { if (host) host.stateChanged(this.state()); },
    // Runs one operation; answers whether it was carried out.
    exec(kind, operation, value) {
      let done;
      if (kind === 'script') {
        done = script[operation].run(value) !== false;
      } else {
        done = document.execCommand(operation, false, value === undefined ? null : value);
      }
      this.report();
      return done;
    },
    find(text) { const found = window.find(text, false, false, true); this.report(); return found; },
    background(color) { document.body.setAttribute('bgcolor', color); this.report(); },
    body() {
      const outer = document.body.outerHTML;
      const start = outer.slice(0, outer.indexOf('>') + 1);
      const doctype = document.doctype ? new XMLSerializer().serializeToString(document.doctype) + '\n' : '';
      return [start, document.body.innerHTML, doctype + document.documentElement.outerHTML];
    },
    start(commands) {
      this.commands = commands;
      document.designMode = 'on';
      // Pasting and dropping go through the host, which cleans what comes in.
      document.addEventListener('paste', e => { e.preventDefault(); if (host) host.pasteRequested(); }, true);
      document.addEventListener('drop', e => e.preventDefault(), true);
      document.addEventListener('selectionchange', () => this.report());
      document.addEventListener('input', () => this.report());
      // The status text: the address of the link under the mouse, cleared once it leaves.
      let statusText = '';
      document.addEventListener('mouseover', e => {
        const link = e.target.closest ? e.target.closest('a[href]') : null;
        const text = link ? link.href : '';
        if (text !== statusText && host) host.statusText(text);
        statusText = text;
      });
      new QWebChannel(qt.webChannelTransport, channel => {
        host = channel.objects.host;
        host.ready();
      });
    },
  };
})();
