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

  // ?level=N starts at level N rather than where the player left off (for trying a level out).
  const level = new URLSearchParams(location.search).get("level");
  window.Module = {
    arguments: level !== null && /^\d+$/.test(level) ? ["--level", level] : [],
    canvas: document.getElementById("canvas"),
    print: (text) => console.log(text),
    // The game's warnings are warnings, not errors.
    printErr: (text) => console.warn(text),
    setStatus: (text) => show(text ? "Loading…" : ""),
    monitorRunDependencies: (left) => { if (left === 0) show(""); },
    onRuntimeInitialized: () => show(""),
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
