#pragma once
// What the page's tests and tools may ask the running game from JavaScript,
// as a tester reads the screen: where an interface object lies, so a tap can
// be aimed at it, and where an object stands in the world, so a test sees a
// player move. Nothing here changes the game.
//
//   Module.ccall('steelstride_widget_box', 'number', ['string'], ['/Canvas/Play'])
//
// answers 1 and sets Module.steelstrideBox = {x, y, width, height} in page
// units (CSS pixels, top-left origin) when the object is active on a canvas
// that covers the screen; else 0 and Module.steelstrideBox = null. The path
// is looked up in the active scene, then among the objects kept alive across
// scenes, as scenario lines name objects.
extern "C" int steelstride_widget_box(const char* path);

// Answers 1 and sets Module.steelstridePosition = {x, y, z}, the object's
// position in the world, when `path` names an active object; else 0 and null.
extern "C" int steelstride_object_position(const char* path);
