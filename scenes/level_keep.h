#pragma once
// A level keeps its scenery and its road strip after its scene has gone, so
// that a replay of it (the result's restart, the next race of a balance run)
// builds at once. Anything else that comes next lets them go as the level's
// objects are destroyed, before it is built: the menus never carry a race's
// meshes, nor does another level's build hold two levels' at once.
namespace eng {
class Object;
}

// On an object of the level's scene: when it is destroyed by a load of
// another scene, the level's kept meshes go.
void keepForReplay(eng::Object& on);
