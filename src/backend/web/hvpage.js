// The page around the game: its options from the query string, the progress
// store's folder kept in IndexedDB, the script of a scripted run, the back
// gesture, sound after the first tap, and messages.
"use strict";
var hvPage = (function () {
  var query = new URLSearchParams(location.search);
  var message = document.getElementById("hv-message");
  var dumps = document.getElementById("hv-dumps");
  var storage = "pending";   // "ok", or "refused" (the game plays without saving)
  var syncing = false, again = false, saves = 0;
  var frameMs = [];  // what the latest frames cost (the bench reads them)

  // Each message is a line of its own in the bar.
  function say(text) {
    message.textContent += (message.textContent ? "\n" : "") + text;
    message.style.display = "block";
  }

  // The query string as the game's command line: ?seed=1&clock=...&screen=540x960
  // and settings by their names, ?map.address=...
  function args() {
    var a = ["--data-dir", "/data"];
    query.forEach(function (value, key) {
      if (key === "script") a.push("--script", "/script.txt");
      else if (key.indexOf(".") >= 0 || key === "location" || key === "platform") a.push("--set", key + "=" + value);
      else if (key === "verbose") a.push("--verbose");
      else if (["seed", "clock", "screen"].indexOf(key) >= 0) a.push("--" + key, value);
    });
    return a;
  }

  function refused(why) {
    storage = "refused";
    console.warn("hollyvane: progress cannot be kept in this browser: " + why);
    say("This browser does not let the page keep your progress (private window or storage blocked), " +
        "so it is lost when the page closes. The game still plays.");
  }

  // Mounts the store's folder on IndexedDB and reads what was kept there.
  function mountStore() {
    FS.mkdir("/data");
    var idb;
    try { idb = window.indexedDB; } catch (e) { idb = null; }
    if (!idb || query.get("storage") === "off") {
      refused(idb ? "switched off by the page's address" : "no IndexedDB");
      return;
    }
    try {
      FS.mount(IDBFS, {}, "/data");
    } catch (e) {
      refused(String(e));
      return;
    }
    addRunDependency("hv-store");
    var settled = false;
    function done(err) {
      if (settled) return;
      settled = true;
      if (err) {
        try { FS.unmount("/data"); } catch (e) {}
        refused(String(err && err.message || err));
      } else {
        storage = "ok";
      }
      removeRunDependency("hv-store");
    }
    try {
      FS.syncfs(true, done);
    } catch (e) {
      done(e);
    }
  }

  // Copies the folder to IndexedDB; called after every commit of the store.
  function persist() {
    if (storage !== "ok") return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("hollyvane: saving progress to the browser failed: " + err);
      else saves++;
      if (again) { again = false; persist(); }
    });
  }

  // settings.ini beside the page, in the desktop's settings file format; the
  // query string wins over it. No file is fine. The copy is private to the
  // page (a world-readable settings file would have its secrets refused).
  function fetchSettings() {
    addRunDependency("hv-settings");
    fetch("settings.ini", { cache: "no-cache" }).then(function (r) {
      // Hosts that answer every path with the page itself have no file either.
      if (!r.ok || /html/.test(r.headers.get("content-type") || "")) return null;
      return r.text();
    }).then(function (text) {
      if (text !== null) {
        FS.mkdirTree("/config/hollyvane");
        FS.writeFile("/config/hollyvane/settings.ini", text);
        FS.chmod("/config/hollyvane/settings.ini", 384);  // 0600
      }
    }).catch(function (e) {
      console.warn("hollyvane: no settings file beside the page: " + e.message);
    }).then(function () { removeRunDependency("hv-settings"); });
  }

  function fetchScript() {
    var file = query.get("script");
    if (!file) return;
    addRunDependency("hv-script");
    fetch(file, { cache: "no-store" }).then(function (r) {
      if (!r.ok) throw new Error(r.status + " " + r.statusText);
      return r.text();
    }).then(function (text) {
      FS.writeFile("/script.txt", text);
      removeRunDependency("hv-script");
    }).catch(function (e) {
      dump(JSON.stringify({ error: "cannot fetch the script " + file + ": " + e.message }));
      say("The script " + file + " could not be fetched.");
    });
  }

  function dump(line) {
    dumps.appendChild(document.createTextNode(line + "\n"));
    console.log(line);
  }

  // Browsers keep sound off until the page is touched.
  function resumeSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (t) { window.addEventListener(t, resumeSound, true); });

  // The browser's back gesture is the game's back key: one entry of our own
  // in the history catches it, put back each time.
  if (!query.get("script")) {
    history.pushState({ hv: 1 }, "");
    window.addEventListener("popstate", function () {
      history.pushState({ hv: 1 }, "");
      if (Module._hv_back) Module._hv_back();
    });
  }

  // The window backend draws only frames that change, and some of its work
  // between frames touches the window's framebuffer without drawing: the
  // canvas must keep what it shows until the next real frame, as a window does.
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attrs) {
    if (type === "webgl2") attrs = Object.assign({}, attrs, { preserveDrawingBuffer: true });
    return getContext.call(this, type, attrs);
  };

  if (query.get("screen")) document.getElementById("canvas").className = "fixed";

  // The canvas at a CSS size of the game's choosing, centred in the page
  // (a scene turned the other way than the page); the page's own size again
  // when that is the size asked for.
  function fitCanvas(w, h) {
    var c = document.getElementById("canvas");
    var whole = Math.abs(w - window.innerWidth) < 1 && Math.abs(h - window.innerHeight) < 1;
    c.style.width = whole ? "" : w + "px";
    c.style.height = whole ? "" : h + "px";
    c.style.margin = whole ? "" : Math.floor((window.innerHeight - h) / 2) + "px auto 0";
  }
  // Before the game's own handler reads the canvas's size: a resized page is
  // filled first, and the game fits its scene to it from there.
  if (!query.get("screen")) window.addEventListener("resize", function () { fitCanvas(window.innerWidth, window.innerHeight); });

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args(),
    preRun: [mountStore, fetchSettings, fetchScript],
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function () {},
    onAbort: function (what) { say("The game stopped: " + what); },
    hvScene: function () { return Module._hv_scene ? Module.UTF8ToString(Module._hv_scene()) : ""; },
    hvDump: function () { return Module._hv_dump ? JSON.parse(Module.UTF8ToString(Module._hv_dump())) : {}; }
  };

  return {
    dump: dump,
    say: say,
    fitCanvas: fitCanvas,
    persist: persist,
    fail: function (why) { say(why); document.getElementById("hv-loading").style.display = "none"; },
    firstFrame: function () {
      document.getElementById("hv-loading").style.display = "none";
      window.hvFirstFrame = performance.now();
      document.getElementById("canvas").focus();
    },
    quit: function () { say("Hollyvane has quit. Reload the page to play again."); },
    storage: function () { return storage; },
    frameTime: function (ms) { frameMs.push(ms); if (frameMs.length > 2000) frameMs.shift(); },
    frameTimes: function () { var f = frameMs; frameMs = []; return f; },
    // Every commit so far is in IndexedDB.
    saved: function () { return storage === "ok" && saves > 0 && !syncing && !again; }
  };
})();
