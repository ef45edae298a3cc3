#pragma once
// The level select's card pictures, painted ahead while the menus are shown:
// a few milliseconds of every frame of the menu and the garage, so the level
// select finds its twenty pictures made (cards::paintAhead). Only where
// frames are drawn: a headless run makes them when the level select asks.
namespace eng {
class Object;
}

void paintCardsAhead(eng::Object& on);
