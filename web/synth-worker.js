// The synthesiser's worker (snowlark-synth.js, built from tools/synth): as soon as its module is
// ready it makes every clip of the game, effects first and then the title's music and the
// run's, and posts each to the page as it is done:
//   {kind: 'clip', folder, name, channels, sampleRate, frames, loudness, peak, ms, pcm: Int16Array}
// then {kind: 'done', ms} and the worker ends; {kind: 'error', message} if a clip cannot be made.
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.warn(text); };
// The module could not load or stopped (its wasm missing, say): the page plays without sound.
Module.onAbort = function (what) {
  postMessage({ kind: 'error', message: 'the synthesiser stopped: ' + what });
  close();
};
Module.onRuntimeInitialized = function () {
  var started = performance.now();
  var count = _snowlark_synth_clip_count();
  for (var i = 0; i < count; ++i) {
    var begun = performance.now();
    var folder = UTF8ToString(_snowlark_synth_clip_folder(i));
    var name = UTF8ToString(_snowlark_synth_clip_name(i));
    if (!_snowlark_synth_make(i)) {
      postMessage({ kind: 'error', message: folder + '/' + name + ': ' + UTF8ToString(_snowlark_synth_error()) });
      close();
      return;
    }
    var channels = _snowlark_synth_channels();
    var frames = _snowlark_synth_frames();
    var at = _snowlark_synth_samples() >> 1;
    var pcm = HEAP16.slice(at, at + frames * channels);
    postMessage({ kind: 'clip', folder: folder, name: name, channels: channels, sampleRate: _snowlark_synth_sample_rate(),
      frames: frames, loudness: _snowlark_synth_loudness(), peak: _snowlark_synth_peak(), ms: performance.now() - begun, pcm: pcm },
      [pcm.buffer]);
  }
  postMessage({ kind: 'done', ms: performance.now() - started });
  close();
};
