// JavaScript the game links in. SDL's audio calls two helpers of emscripten's own library that
// nothing else pulls in; the platform calls this function so that they are linked.
mergeInto(LibraryManager.library, {
  redoubt_link_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  redoubt_link_sdl_helpers: function () {},
});
