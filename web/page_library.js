// Functions of emscripten's own libraries that the game's page answers
// differently.
mergeInto(LibraryManager.library, {
  // The canvas draws at most two pixels per CSS pixel: at three (most phones)
  // filling 2.25 times the pixels costs a mobile GPU its frame rate for an
  // edge the eye hardly sees. ?scale=N overrides it (the browser tests).
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module.dragraceMaxPixelRatio || 2;
    return Math.min(ratio, cap);
  },
  // Whether the canvas may be multisampled: not at two device pixels per CSS
  // pixel or more, where the edges are fine without and a phone's GPU could
  // not fill the samples. ?msaa=1 / ?msaa=0 decide it (the browser tests).
  dragrace_multisampling_wanted: function () {
    if (Module.dragraceMultisampling !== undefined) return Module.dragraceMultisampling ? 1 : 0;
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return ratio < 2 ? 1 : 0;
  },
});
