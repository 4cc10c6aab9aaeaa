// The page around the game: the module's settings, the sound's unlock at the first touch, the
// service worker that keeps the game offline, and a read-only probe for the page's tests.
"use strict";
(function () {
  const status = document.getElementById("status");
  const show = (text) => { status.textContent = text; status.hidden = !text; };

  // Browsers start Web Audio suspended until a gesture: every context the game makes is resumed
  // at the first touch, click or key (and again after the page comes back).
  const contexts = [];
  const Base = window.AudioContext || window.webkitAudioContext;
  if (Base) {
    const Recorded = class extends Base {
      constructor(...args) { super(...args); contexts.push(this); }
    };
    window.AudioContext = Recorded;
    window.webkitAudioContext = Recorded;
  }
  const unlock = () => {
    for (const c of contexts) if (c.state !== "running" && c.state !== "closed") c.resume().catch(() => {});
  };
  for (const type of ["touchend", "pointerup", "mousedown", "keydown"])
    window.addEventListener(type, unlock, { capture: true, passive: true });
  document.addEventListener("visibilitychange", () => { if (!document.hidden) unlock(); });

  // The compiled game is compiled while it downloads, from the page's first moment on (long before
  // cakedock.js has arrived and run); the module then only instantiates it. That needs the server
  // to send application/wasm: a browser without streaming compilation, or a host that sends
  // another type, has it compiled once it is whole.
  const wasm = () => fetch("cakedock.wasm", { credentials: "same-origin" });
  const whole = () => wasm().then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
  const compiled = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(wasm()).catch(whole) : whole();
  compiled.then(() => performance.mark("cakedock:wasm-compiled"), () => {});

  // The WebGL2 context is made now, at the size the game draws at, while the game's files are still
  // on their way: making one takes a software GL a good part of the start-up, and the game's own
  // request for it (emscripten_webgl_create_context) then gets this one, already made. The
  // attributes are the game's (WebBackend::Init), the size its own (WebBackend's Fit: the CSS size
  // x the device pixel ratio capped at 2 or at ?ratio=N).
  const canvas = document.getElementById("canvas");
  {
    const asked = parseFloat(new URLSearchParams(location.search).get("ratio"));
    const cap = isFinite(asked) && asked > 0 ? Math.min(Math.max(asked, 0.5), 3) : 2;
    const ratio = Math.min(Math.max(window.devicePixelRatio || 1, 1), cap);
    const box = canvas.getBoundingClientRect();
    canvas.width = Math.max(1, Math.round(box.width * ratio));
    canvas.height = Math.max(1, Math.round(box.height * ratio));
    canvas.getContext("webgl2", { alpha: false, depth: true, stencil: false, antialias: true,
                                  premultipliedAlpha: true, preserveDrawingBuffer: false });
    performance.mark("cakedock:context-ready");
  }

  // ?level=N starts at level N rather than where the player left off (for trying a level out).
  const level = new URLSearchParams(location.search).get("level");
  window.Module = {
    arguments: level !== null && /^\d+$/.test(level) ? ["--level", level] : [],
    canvas,
    print: (text) => console.log(text),
    // The game's warnings are warnings, not errors.
    printErr: (text) => console.warn(text),
    instantiateWasm: (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => show("cakedock stopped: the game's code cannot load (" + e + ")"));
      return {};
    },
    monitorRunDependencies: (left) => { if (left === 0) show(""); },
    onRuntimeInitialized: () => { performance.mark("cakedock:runtime-ready"); show(""); },
    onAbort: (what) => show("cakedock stopped: " + what),
  };
  window.addEventListener("error", (e) => show("cakedock stopped: " + (e.message || "an error")));

  // What the game's probe says, as objects (tests and measurements only; it changes nothing).
  const call = (name, ...args) => JSON.parse(Module.UTF8ToString(Module["_" + name](...args)));
  window.cakedock = {
    ready: () => typeof Module._cakedock_probe === "function" && Module.calledRun === true,
    probe: () => call("cakedock_probe"),
    trayPoint: (id) => call("cakedock_tray_point", id),
    drawPoint: (dock) => call("cakedock_draw_point", dock),
    plan: () => call("cakedock_plan"),
  };

  // Offline play and installation need the service worker (https, or localhost).
  if ("serviceWorker" in navigator && window.isSecureContext)
    window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
})();
