// The page around the game: the loading screen, the plain-words messages, the service worker,
// and full screen with the portrait lock on the first tap.
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var statusText = document.getElementById('status');
  var problem = document.getElementById('problem');
  var notice = document.getElementById('notice');
  var noticeShown = false;

  function fail(text) {
    problem.textContent = text;
    problem.hidden = false;
    document.getElementById('bar').hidden = true;
    statusText.hidden = true;
    loading.classList.remove('gone');
  }

  function hasWebGl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  if (!hasWebGl2()) {
    fail('Snowlark cannot run in this browser: it needs WebGL 2, which is missing or switched off. ' +
         'A current Chrome, Firefox, Safari or Edge has it.');
    return;
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    // Emscripten reports the download as "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && +m[2] > 0) fill.style.width = Math.min(100, (100 * +m[1]) / +m[2]).toFixed(1) + '%';
      else if (!text) fill.style.width = '100%';
    },
    snowlarkStarted: function () {
      fill.style.width = '100%';
      loading.classList.add('gone');
    },
    snowlarkFailed: function (text) {
      fail('Snowlark stopped: ' + text);
    },
    // Said once: progress will not be kept, for example in a private window.
    snowlarkNotice: function (text) {
      if (noticeShown) return;
      noticeShown = true;
      notice.textContent = text;
      notice.hidden = false;
      setTimeout(function () { notice.style.opacity = '0'; }, 6000);
      setTimeout(function () { notice.hidden = true; }, 6600);
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
  window.addEventListener('error', function (event) {
    if (event.target && event.target.tagName === 'SCRIPT') fail('the game could not be downloaded. Check the connection and reload.');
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

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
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
    var synth = new Worker('snowlark-synth.js');
    synth.onmessage = function (event) { keepMadeClip(event.data); };
    synth.onerror = function (event) {
      keepMadeClip({ kind: 'error', message: (event && event.message) || 'the synthesiser stopped' });
    };
  } catch (error) {
    keepMadeClip({ kind: 'error', message: String(error) });
  }

  var script = document.createElement('script');
  script.src = 'snowlark.js';
  document.body.appendChild(script);
})();
