#!/usr/bin/env python3
"""Writes the game's particle descriptions (particle-designer plist format).

usage: gen_particles.py OUT_DIR

Each effect is a dict of the keys that differ from BASE. Textures are the
small white pictures drawn in art_fx.py (particle_*.png): the colours here
tint them. sourcePositionx/y stay 0 in every file: the game places each
emitter itself. Blend functions are GL enums (770/771 normal, 770/1 additive).
"""
import os
import sys

BASE = {
    "configName": "",
    "emitterType": 0,            # 0 gravity, 1 radial
    "maxParticles": 50,
    "duration": -1,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "angle": 90, "angleVariance": 0,
    "speed": 0, "speedVariance": 0,
    "gravityx": 0, "gravityy": 0,
    "radialAcceleration": 0, "radialAccelVariance": 0,
    "tangentialAcceleration": 0, "tangentialAccelVariance": 0,
    "sourcePositionx": 0, "sourcePositiony": 0,
    "sourcePositionVariancex": 0, "sourcePositionVariancey": 0,
    "startParticleSize": 32, "startParticleSizeVariance": 0,
    "finishParticleSize": 32, "finishParticleSizeVariance": 0,
    "rotationStart": 0, "rotationStartVariance": 0,
    "rotationEnd": 0, "rotationEndVariance": 0,
    "startColorRed": 1, "startColorGreen": 1, "startColorBlue": 1, "startColorAlpha": 1,
    "startColorVarianceRed": 0, "startColorVarianceGreen": 0,
    "startColorVarianceBlue": 0, "startColorVarianceAlpha": 0,
    "finishColorRed": 1, "finishColorGreen": 1, "finishColorBlue": 1, "finishColorAlpha": 0,
    "finishColorVarianceRed": 0, "finishColorVarianceGreen": 0,
    "finishColorVarianceBlue": 0, "finishColorVarianceAlpha": 0,
    "blendFuncSource": 770, "blendFuncDestination": 771,
    "maxRadius": 0, "maxRadiusVariance": 0, "minRadius": 0, "minRadiusVariance": 0,
    "rotatePerSecond": 0, "rotatePerSecondVariance": 0,
    "textureFileName": "particle_soft.png",
}

EFFECTS = {
    # A target is done: a small, quick burst of golden stars (the room sets
    # the emission to 0.5 s; 0.4 s here for any other user of the file).
    "fruit.plist": dict(
        maxParticles=36, duration=0.4,
        particleLifespan=0.7, particleLifespanVariance=0.2,
        angle=90, angleVariance=180, speed=170, speedVariance=60,
        gravityy=-220, radialAcceleration=-60,
        sourcePositionVariancex=12, sourcePositionVariancey=12,
        startParticleSize=30, startParticleSizeVariance=10,
        finishParticleSize=8, finishParticleSizeVariance=4,
        rotationStartVariance=180, rotationEnd=220, rotationEndVariance=120,
        startColorRed=1, startColorGreen=0.85, startColorBlue=0.3,
        startColorVarianceGreen=0.15, startColorVarianceBlue=0.3,
        finishColorRed=1, finishColorGreen=0.95, finishColorBlue=0.7, finishColorAlpha=0.0,
        textureFileName="particle_star.png"),
    # The room is finished: big stars of every colour burst out of the middle
    # of the room and drift out over all of it, tumbling, falling slowly,
    # shrinking and changing colour (the room emits for 0.5 s: some 60 stars
    # of up to 180 points, living up to 4 s). Few big stars rather than many
    # small ones: the room's busiest frame draws each star as one picture.
    "success (7).plist": dict(
        maxParticles=300, duration=0.5,
        particleLifespan=2.6, particleLifespanVariance=1.4,
        angle=90, angleVariance=180, speed=280, speedVariance=150,
        gravityy=-120,
        sourcePositionVariancex=40, sourcePositionVariancey=40,
        startParticleSize=140, startParticleSizeVariance=40,
        finishParticleSize=80, finishParticleSizeVariance=30,
        rotationStartVariance=180, rotationEnd=0, rotationEndVariance=540,
        startColorRed=0.7, startColorGreen=0.7, startColorBlue=0.7,
        startColorVarianceRed=0.8, startColorVarianceGreen=0.8, startColorVarianceBlue=0.8,
        finishColorRed=0.7, finishColorGreen=0.7, finishColorBlue=0.7, finishColorAlpha=1,
        finishColorVarianceRed=0.8, finishColorVarianceGreen=0.8, finishColorVarianceBlue=0.8,
        textureFileName="particle_party_star.png"),
    # Then, for as long as the child stays, handfuls of confetti whirl out of
    # the middle of the room, growing as they fly, and leave past its edges
    # (radial: born near the middle, gone at 720 to 800 points out, beyond
    # the canvas's corners), so none pops in or out in sight.
    "starParticle.plist": dict(
        emitterType=1, maxParticles=100, duration=-1,
        particleLifespan=4.2, particleLifespanVariance=1.0,
        angle=0, angleVariance=180,
        maxRadius=0, maxRadiusVariance=60, minRadius=760, minRadiusVariance=40,
        rotatePerSecond=18, rotatePerSecondVariance=10,
        startParticleSize=30, startParticleSizeVariance=10,
        finishParticleSize=150, finishParticleSizeVariance=40,
        rotationStartVariance=180, rotationEnd=0, rotationEndVariance=240,
        startColorRed=1, startColorGreen=1, startColorBlue=1, startColorAlpha=1,
        finishColorRed=1, finishColorGreen=1, finishColorBlue=1, finishColorAlpha=1,
        textureFileName="particle_confetti.png"),
    # Water from the watering can's spout: a stream of drops leaving to the
    # left and falling (the can turns the emitter a further 20 degrees down).
    "sprayParticles.plist": dict(
        maxParticles=60, duration=-1,
        particleLifespan=0.75, particleLifespanVariance=0.2,
        angle=200, angleVariance=9, speed=190, speedVariance=40,
        gravityy=-650,
        sourcePositionVariancex=3, sourcePositionVariancey=3,
        startParticleSize=16, startParticleSizeVariance=5,
        finishParticleSize=9, finishParticleSizeVariance=3,
        startColorRed=0.55, startColorGreen=0.82, startColorBlue=1.0, startColorAlpha=0.95,
        startColorVarianceRed=0.1, startColorVarianceGreen=0.08,
        finishColorRed=0.7, finishColorGreen=0.9, finishColorBlue=1.0, finishColorAlpha=0.25,
        textureFileName="particle_drop.png"),
    # Fine mist from the spray bottle's nozzle: a short cone that widens
    # and fades.
    "sunscreenSpray.plist": dict(
        maxParticles=80, duration=-1,
        particleLifespan=0.45, particleLifespanVariance=0.15,
        angle=-15, angleVariance=14, speed=260, speedVariance=60,
        gravityy=-40,
        sourcePositionVariancex=2, sourcePositionVariancey=2,
        startParticleSize=8, startParticleSizeVariance=4,
        finishParticleSize=36, finishParticleSizeVariance=10,
        startColorRed=0.85, startColorGreen=0.95, startColorBlue=1.0, startColorAlpha=0.75,
        finishColorRed=0.9, finishColorGreen=0.97, finishColorBlue=1.0, finishColorAlpha=0.0,
        textureFileName="particle_soft.png"),
    # Title: soap bubbles rising from the bucket, wobbling sideways.
    "bubblesSoap (3).plist": dict(
        maxParticles=22, duration=-1,
        particleLifespan=2.6, particleLifespanVariance=0.8,
        angle=90, angleVariance=25, speed=55, speedVariance=20,
        gravityy=25, tangentialAccelVariance=25,
        sourcePositionVariancex=25, sourcePositionVariancey=6,
        startParticleSize=18, startParticleSizeVariance=8,
        finishParticleSize=34, finishParticleSizeVariance=10,
        startColorRed=1, startColorGreen=1, startColorBlue=1, startColorAlpha=0.95,
        startColorVarianceRed=0.1, startColorVarianceGreen=0.05,
        finishColorAlpha=0.0,
        textureFileName="particle_bubble.png"),
    # Title: puffs of dust where the wiper starts, in short bursts.
    "tub_smallDustParticles.plist": dict(
        maxParticles=30, duration=-1,
        particleLifespan=0.9, particleLifespanVariance=0.3,
        angle=90, angleVariance=180, speed=65, speedVariance=30,
        gravityy=-30,
        sourcePositionVariancex=20, sourcePositionVariancey=14,
        startParticleSize=20, startParticleSizeVariance=8,
        finishParticleSize=46, finishParticleSizeVariance=12,
        rotationStartVariance=180, rotationEndVariance=180,
        startColorRed=0.62, startColorGreen=0.52, startColorBlue=0.42, startColorAlpha=0.8,
        startColorVarianceRed=0.06, startColorVarianceGreen=0.06, startColorVarianceBlue=0.06,
        finishColorRed=0.72, finishColorGreen=0.64, finishColorBlue=0.56, finishColorAlpha=0.0,
        textureFileName="particle_smoke.png"),
    # Title: soft steam rising from the hot-water bucket (drawn at half size).
    "smoke (10).plist": dict(
        maxParticles=40, duration=-1,
        particleLifespan=2.2, particleLifespanVariance=0.6,
        angle=90, angleVariance=14, speed=75, speedVariance=20,
        gravityx=8, gravityy=12,
        sourcePositionVariancex=18, sourcePositionVariancey=4,
        startParticleSize=50, startParticleSizeVariance=15,
        finishParticleSize=120, finishParticleSizeVariance=30,
        rotationStartVariance=180, rotationEnd=90, rotationEndVariance=90,
        startColorRed=0.9, startColorGreen=0.9, startColorBlue=0.95, startColorAlpha=0.55,
        finishColorRed=0.97, finishColorGreen=0.97, finishColorBlue=1.0, finishColorAlpha=0.0,
        textureFileName="particle_smoke.png"),
    # Twinkling sparkles on the title window and on each room picture.
    "spaSelectionStarsTitle.plist": dict(
        maxParticles=24, duration=-1,
        particleLifespan=0.8, particleLifespanVariance=0.3,
        angle=90, angleVariance=180, speed=35, speedVariance=20,
        sourcePositionVariancex=110, sourcePositionVariancey=80,
        startParticleSize=34, startParticleSizeVariance=12,
        finishParticleSize=4, finishParticleSizeVariance=2,
        rotationStartVariance=45, rotationEnd=90, rotationEndVariance=45,
        startColorRed=1, startColorGreen=0.97, startColorBlue=0.8, startColorAlpha=1,
        startColorVarianceBlue=0.2,
        finishColorRed=1, finishColorGreen=1, finishColorBlue=1, finishColorAlpha=0.0,
        blendFuncSource=770, blendFuncDestination=1,
        textureFileName="particle_sparkle.png"),
}

INT_KEYS = {"emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination"}


def plist(name, fx):
    d = dict(BASE)
    d.update(fx)
    d["configName"] = name[:-len(".plist")]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for k in sorted(d):
        v = d[k]
        lines.append(f"\t<key>{k}</key>")
        if isinstance(v, str):
            lines.append(f"\t<string>{v}</string>")
        elif k in INT_KEYS:
            lines.append(f"\t<integer>{int(v)}</integer>")
        else:
            lines.append(f"\t<real>{float(v):g}</real>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, fx in EFFECTS.items():
        with open(os.path.join(out, name), "w") as fh:
            fh.write(plist(name, fx))
    print(f"particles: {len(EFFECTS)} written")


if __name__ == "__main__":
    main()
