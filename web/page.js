// The page around the game: the loading cover (progress, and what went wrong in plain words with
// what to try), the game's downloads, the service worker once the game runs, and full screen with
// the portrait lock on the first tap.
(function () {
  'use strict';
  // The served name of each file of the build, by its own name (make web writes them in).
  var FILES = @FILES@;
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var statusText = document.getElementById('status');
  var problem = document.getElementById('problem');
  var retry = document.getElementById('retry');
  var notice = document.getElementById('notice');
  var noticesShown = {};
  var started = false;
  var stopped = false;  // a failure is on the cover: the first one stays, it says what to do

  function locate(name) {
    return FILES[name] || name;
  }

  function fail(text) {
    if (stopped) return;
    stopped = true;
    problem.textContent = text;
    problem.hidden = false;
    retry.hidden = false;
    document.getElementById('bar').hidden = true;
    statusText.hidden = true;
    loading.classList.remove('gone');
    console.error('snowlark: ' + text);
  }
  retry.addEventListener('click', function () { location.reload(); });

  var CHECK_CONNECTION = ' Check the connection and reload the page.';
  function downloadFailed(what, status) {
    if (status) {
      fail('Snowlark could not be downloaded: the server answered ' + status + ' for ' + what + '. ' +
           'Reload the page; if it happens again, the site is being updated: try again in a few minutes.');
    } else {
      fail('Snowlark could not be downloaded: the connection was lost while fetching ' + what + '.' + CHECK_CONNECTION);
    }
  }
  function cannotRun(detail) {
    fail('This browser cannot run Snowlark\'s code (WebAssembly): ' + detail + '. ' +
         'Update the browser, or open the page in a current Chrome, Firefox, Safari or Edge.');
  }

  // The module is fetched as soon as the page runs, before its script has arrived, and compiled
  // while it streams in.
  var abort = typeof AbortController === 'function' ? new AbortController() : null;
  var wasmResponse = typeof fetch === 'function' && typeof WebAssembly === 'object'
    ? fetch(locate('snowlark.wasm'), { credentials: 'same-origin', signal: abort ? abort.signal : undefined })
    : null;
  if (wasmResponse) wasmResponse.catch(function () {});  // answered in instantiateWasm

  function instantiate(imports, done) {
    var failedDownload = false;
    wasmResponse.then(function (response) {
      if (!response.ok) {
        failedDownload = true;
        downloadFailed('the game\'s code', response.status);
        return null;
      }
      var type = response.headers.get('Content-Type') || '';
      if (WebAssembly.instantiateStreaming && type.indexOf('application/wasm') === 0)
        return WebAssembly.instantiateStreaming(response, imports);
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }, function (error) {
      failedDownload = true;
      if (!stopped) downloadFailed('the game\'s code');
      throw error;
    }).then(function (result) {
      if (result) done(result.instance, result.module);
    }, function (error) {
      if (failedDownload || stopped) return;
      if (error && (error.name === 'CompileError' || error.name === 'LinkError')) cannotRun(error.message);
      else if (error && error.name === 'TypeError') downloadFailed('the game\'s code');
      else cannotRun(String(error && error.message || error));
    });
    return {};  // the exports arrive later, through done
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    locateFile: function (path, prefix) { return (prefix || '') + locate(path); },
    instantiateWasm: function (imports, done) {
      if (!wasmResponse) {
        cannotRun('it has no WebAssembly');
        return {};
      }
      return instantiate(imports, done);
    },
    // Emscripten reports the data's download as "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && +m[2] > 0) fill.style.width = Math.min(100, (100 * +m[1]) / +m[2]).toFixed(1) + '%';
      else if (!text) fill.style.width = '100%';
    },
    snowlarkStarted: function () {
      if (stopped) return;
      started = true;
      fill.style.width = '100%';
      loading.classList.add('gone');
      keepOffline();
    },
    snowlarkFailed: function (text) {
      fail('Snowlark stopped: ' + text + '. Reload the page to play again.');
    },
    onAbort: function (what) {
      fail('Snowlark stopped: ' + (what || 'the game\'s code failed') + '. Reload the page to play again.');
    },
    // Each said once: progress will not be kept (a private window), a link that is no run.
    snowlarkNotice: function (text) {
      if (noticesShown[text]) return;
      noticesShown[text] = true;
      notice.style.opacity = '';
      notice.textContent = text;
      notice.hidden = false;
      setTimeout(function () { notice.style.opacity = '0'; }, 6000);
      setTimeout(function () { notice.hidden = true; }, 6600);
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // Before the game runs, an error nobody caught means it could not start: the game's script
  // that did not arrive, or the data package's download (its loader throws with the file's name).
  window.addEventListener('error', function (event) {
    if (started) return;
    if (event.target && event.target.tagName === 'SCRIPT') {
      downloadFailed('the game\'s script');
    } else if (event.message && event.message.indexOf(locate('snowlark.data')) >= 0) {
      var status = /^(?:Uncaught )?Error: (.+) : /.exec(event.message);
      if (status && !/NetworkError/.test(event.message)) downloadFailed('the game\'s pictures and sounds', status[1]);
      else downloadFailed('the game\'s pictures and sounds');
    } else if (event.message) {
      fail('Snowlark could not start: ' + event.message + '. Reload the page to try again.');
    }
  }, true);

  // Full screen and portrait on the first tap, where the browser allows it; a refusal changes nothing.
  var askedFullscreen = false;
  document.addEventListener('pointerdown', function (event) {
    if (askedFullscreen || event.pointerType !== 'touch') return;
    askedFullscreen = true;
    var root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
    }).catch(function () {});
  }, { capture: true, passive: true });

  // The offline copy is made once the game runs: its files are in the browser's cache by then.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('snowlark: no offline copy: ' + error);
    });
  }

  // The music and sounds are made in a worker of their own while the game downloads and the
  // logo shows; the game takes its clips from Module.snowlarkMadeClips once it runs.
  Module.snowlarkMadeClips = [];
  var keepMadeClip = function (message) {
    if (Module.snowlarkTakeClip) Module.snowlarkTakeClip(message);
    else Module.snowlarkMadeClips.push(message);
  };
  try {
    var synth = new Worker(locate('snowlark-synth.js'));
    synth.onmessage = function (event) { keepMadeClip(event.data); };
    synth.onerror = function (event) {
      keepMadeClip({ kind: 'error', message: (event && event.message) || 'the synthesiser stopped' });
    };
  } catch (error) {
    keepMadeClip({ kind: 'error', message: String(error) });
  }

  // The WebGL 2 test makes the game's own context, on the game's canvas with the attributes the
  // game asks for (WebPlatform::Start asks again and is given this one): making a context is
  // slow, the first in a browser slowest of all, and this way it is made once, while the
  // module compiles. It waits until the game's script has run, which has begun the data's
  // download too (the module's began at once); without WebGL 2 the module's download is stopped
  // and the game never starts.
  function testWebGl2() {
    var hasWebGl2 = false;
    try {
      var canvas = document.getElementById('canvas');
      // At the size the game gives it (WebPlatform::ReadSizes), or the game makes it over again.
      var box = canvas ? canvas.getBoundingClientRect() : null;
      var ratio = Math.max(window.devicePixelRatio || 1, 0.25);
      if (box && box.width >= 1 && box.height >= 1) {
        canvas.width = Math.max(1, Math.round(box.width * ratio));
        canvas.height = Math.max(1, Math.round(box.height * ratio));
      }
      hasWebGl2 = !!canvas && !!canvas.getContext('webgl2', {
        alpha: false, depth: true, stencil: false, premultipliedAlpha: true, preserveDrawingBuffer: false,
        failIfMajorPerformanceCaveat: false, powerPreference: 'high-performance',
        // as WebPlatform::Start: no multisampling on dense screens
        antialias: (window.devicePixelRatio || 1) < 2,
      });
    } catch (e) {
      hasWebGl2 = false;
    }
    if (hasWebGl2) return;
    fail('Snowlark cannot run in this browser: it needs WebGL 2, which is missing or switched off. ' +
         'A current Chrome, Firefox, Safari or Edge has it.');
    if (abort) abort.abort();
  }

  var script = document.createElement('script');
  script.src = locate('snowlark.js');
  script.onload = function () { setTimeout(testWebGl2, 0); };
  document.body.appendChild(script);
})();
