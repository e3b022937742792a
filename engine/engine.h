// Everything a game includes from the engine, and how a game uses it.
//
// 1. Derive the application (application.h): the engine calls
//    applicationDidFinishLaunching once the platform is up; set the design
//    canvas there (Director::getView()->setDesignResolutionSize) and run the
//    first scene (Director::runWithScene). Background and foreground come
//    as two more callbacks.
// 2. Derive a layer per screen (node.h): a Scene holding one Layer; build
//    it in the layer's init. Nodes, their transform, z-order, boxes and
//    ownership (a parent owns its children) are explained at the top of
//    node.h; the coordinates and fit policy in director.h.
// 3. Place sprites (node.h: Sprite::create(file), addChild(child, z)) and
//    emitters (particles.h). Pictures are found by file name under the asset
//    root (services.h) and loaded once (texture.h).
// 4. Run actions (action.h): node->runAction(act::seq(act::delay(1),
//    act::moveTo(0.3, to), act::call(...))); how a frame steps them and
//    what a call-back may do is at the top of action.h.
// 5. Schedule timers (node.h: scheduleOnce, scheduleUpdate); what one frame
//    runs, in which order, is at the top of scheduler.h.
// 6. Listen to touches and keys (input.h: EventDispatcher::addTouchListener
//    on a node); who hears what, and the dispatcher's switch, at its top.
// 7. Switch scenes (director.h: replaceScene with a fade): when the switch
//    takes effect and why input pauses during a fade.
// 8. Sounds (audio.h), the settings store (settings.h), the host bridge
//    (host.h), a log, URLs and random numbers (services.h); what the engine
//    tells the outside world goes through trace.h.
//
// A platform face (engine/headless/, engine/sdl/, engine/web/) starts all of
// this with one call, eng::launchGame (engine/run/launcher.h); the process
// returns to its launch state with eng::resetProcess.
#pragma once

#include "engine/action.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/geometry.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/trace.h"
