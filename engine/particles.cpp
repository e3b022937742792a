/*
 * Reads particle descriptions from property lists and runs the emitters that play them. A file is
 * parsed once into a cached ParticleDescription, and each emitter copies that at creation. From
 * then on update drives everything: it emits what the elapsed time allows through emitOne, moves
 * and fades the live particles, and drops the dead ones. Particles are kept in canvas coordinates,
 * already passed through the emitter's world transform, so moving the emitter does not drag along
 * those already out. A broken description yields an emitter that does nothing.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <pugixml.hpp>

#include "engine/decimal.h"
#include "engine/files.h"
#include "engine/services.h"
#include "engine/texture.h"

namespace eng {

namespace {

// What a description may ask for. The game's own stay within 400
// particles and 200 points; ten thousand particles of thousands of points
// cost seconds a frame to draw. More is held back to these, with a log line
// (the emission rate, maxParticles over a lifespan, follows: never more than
// the whole count in one frame).
constexpr int kMostParticles = 2000;
constexpr float kLargestParticlePoints = 512;
// A description is a few kilobytes of keys.
constexpr std::size_t kMaxDescriptionBytes = 1 << 20;
constexpr float kDegrees = static_cast<float>(M_PI / 180.0);

// Takes off surrounding blanks and one leading plus before parsing, and leaves `out` alone on
// failure. The limit of 1e9 also keeps the later casts to int within range.
bool parseNumber(const char* text, float& out) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (*text == '+') ++text;
    const char* end = text + std::strlen(text);
    while (end > text && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
    double v = 0;
    if (!parseDecimal(text, end, v) || std::fabs(v) > 1e9) return false;
    out = static_cast<float>(v);
    return true;
}

// Where each numeric key of a particle-designer file goes.
using Setter = std::function<void(ParticleDescription&, float)>;

// Built on the first call and shared after that. The setters hold their member pointers by value,
// so they stay good once the helper lambdas that made them are gone.
const std::map<std::string, Setter>& numericKeys() {
    static const std::map<std::string, Setter> keys = [] {
        std::map<std::string, Setter> k;
        auto field = [&k](const char* name, float ParticleDescription::*member) {
            k[name] = [member](ParticleDescription& d, float v) { d.*member = v; };
        };
        // One element of a four-float colour: "startColorGreen" writes startColor[1].
        auto channel = [&k](const char* name, float(ParticleDescription::*member)[4], int i) {
            k[name] = [member, i](ParticleDescription& d, float v) { (d.*member)[i] = v; };
        };
        // The cast drops the fraction, so 1.7 becomes 1 before loadParticleDescription checks for
        // 0 or 1.
        k["emitterType"] = [](ParticleDescription& d, float v) { d.emitterType = static_cast<int>(v); };
        k["maxParticles"] = [](ParticleDescription& d, float v) { d.maxParticles = static_cast<int>(v); };
        k["blendFuncSource"] = [](ParticleDescription& d, float v) { d.blendSource = static_cast<int>(v); };
        k["blendFuncDestination"] = [](ParticleDescription& d, float v) {
            d.blendDestination = static_cast<int>(v);
        };
        k["gravityx"] = [](ParticleDescription& d, float v) { d.gravity.x = v; };
        k["gravityy"] = [](ParticleDescription& d, float v) { d.gravity.y = v; };
        k["sourcePositionx"] = [](ParticleDescription& d, float v) { d.sourcePosition.x = v; };
        k["sourcePositiony"] = [](ParticleDescription& d, float v) { d.sourcePosition.y = v; };
        k["sourcePositionVariancex"] = [](ParticleDescription& d, float v) { d.sourcePositionVar.x = v; };
        k["sourcePositionVariancey"] = [](ParticleDescription& d, float v) { d.sourcePositionVar.y = v; };
        field("duration", &ParticleDescription::duration);
        field("particleLifespan", &ParticleDescription::life);
        field("particleLifespanVariance", &ParticleDescription::lifeVar);
        field("angle", &ParticleDescription::angle);
        field("angleVariance", &ParticleDescription::angleVar);
        field("speed", &ParticleDescription::speed);
        field("speedVariance", &ParticleDescription::speedVar);
        field("radialAcceleration", &ParticleDescription::radialAccel);
        field("radialAccelVariance", &ParticleDescription::radialAccelVar);
        field("tangentialAcceleration", &ParticleDescription::tangentialAccel);
        field("tangentialAccelVariance", &ParticleDescription::tangentialAccelVar);
        field("startParticleSize", &ParticleDescription::startSize);
        field("startParticleSizeVariance", &ParticleDescription::startSizeVar);
        field("finishParticleSize", &ParticleDescription::endSize);
        field("finishParticleSizeVariance", &ParticleDescription::endSizeVar);
        field("rotationStart", &ParticleDescription::startSpin);
        field("rotationStartVariance", &ParticleDescription::startSpinVar);
        field("rotationEnd", &ParticleDescription::endSpin);
        field("rotationEndVariance", &ParticleDescription::endSpinVar);
        field("maxRadius", &ParticleDescription::maxRadius);
        field("maxRadiusVariance", &ParticleDescription::maxRadiusVar);
        field("minRadius", &ParticleDescription::minRadius);
        field("minRadiusVariance", &ParticleDescription::minRadiusVar);
        field("rotatePerSecond", &ParticleDescription::rotatePerSecond);
        field("rotatePerSecondVariance", &ParticleDescription::rotatePerSecondVar);
        const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
        for (int i = 0; i < 4; ++i) {
            const std::string c = channels[i];
            channel(("startColor" + c).c_str(), &ParticleDescription::startColor, i);
            channel(("startColorVariance" + c).c_str(), &ParticleDescription::startColorVar, i);
            channel(("finishColor" + c).c_str(), &ParticleDescription::endColor, i);
            channel(("finishColorVariance" + c).c_str(), &ParticleDescription::endColorVar, i);
        }
        return k;
    }();
    return keys;
}

ParticleDescription invalid(const std::string& file, const std::string& why) {
    reportBrokenAsset(file, why);
    return ParticleDescription{};
}

// A uniform number in [-1, 1] from the effects generator.
float spread() { return static_cast<float>(effectRandom() / 4294967295.0 * 2.0 - 1.0); }

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// A direction through the emitter's transform: turned and stretched, not moved.
Vec2 turn(const Transform& t, Vec2 v) { return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y}; }

// A particle's size in points, within what any description may ask.
float particleSize(float points) { return std::clamp(points, 0.0f, kLargestParticlePoints); }

// The count is held back here, the sizes as each particle is emitted.
void holdBack(const std::string& file, ParticleDescription& d) {
    // Kept from before the clamp, so the log line tells what the file asked for.
    const int asked = d.maxParticles;
    // The worst case is the base plus the size of its variance: 500 with variance 20 may reach
    // 520, over 512, and is reported. A finish size of -1 means "same as the start" and adds
    // nothing.
    const float largest = std::max(d.startSize + std::fabs(d.startSizeVar),
                                   d.endSize == -1 ? 0 : d.endSize + std::fabs(d.endSizeVar));
    // A negative count becomes 0, for which update emits nothing.
    d.maxParticles = std::clamp(d.maxParticles, 0, kMostParticles);
    if (asked <= kMostParticles && largest <= kLargestParticlePoints) return;
    reportCappedAsset(file, "asks for " + std::to_string(asked) + " particles of up to " +
                                std::to_string(static_cast<long long>(largest)) + " points; held to " +
                                std::to_string(kMostParticles) + " particles of " +
                                std::to_string(static_cast<int>(kLargestParticlePoints)) + " points at most");
}

}  // namespace

// The first fault found is reported and ends the reading with a default description. The valid
// flag is set only after all the checks, so a half-read description is never handed on.
ParticleDescription loadParticleDescription(const std::string& file) {
    const std::string path = assetPath(file);
    const FileRead read = readCheckedFile(path, kMaxDescriptionBytes);
    if (read.status == FileRead::Status::Missing) return invalid(file, "particle file not found at " + path);
    if (!read.ok()) return invalid(file, "particle file " + read.why);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(read.bytes.data(), read.bytes.size());
    if (!parsed) return invalid(file, std::string("not a property list (") + parsed.description() + ")");
    // Both a dict inside a plist element and a bare dict at the root are accepted.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) return invalid(file, "no <dict> in the property list");

    ParticleDescription d;
    bool haveMax = false, haveLife = false;
    // A property list puts each key and its value side by side as siblings. The value is the next
    // element after the key, with comments and stray text between them skipped.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const std::string name = key.text().get();
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value) return invalid(file, "key " + name + " has no value");
        const std::string type = value.name();
        if (name == "textureFileName") {
            if (type != "string") return invalid(file, "textureFileName is not a string");
            d.textureFile = value.text().get();
            continue;
        }
        auto setter = numericKeys().find(name);
        if (setter == numericKeys().end()) continue;  // other designer keys do not change the simulation
        float v = 0;
        // Booleans are empty elements whose name is the value, so there is no text to parse.
        if (type == "true" || type == "false") {
            v = type == "true" ? 1.0f : 0.0f;
        } else if ((type != "real" && type != "integer") || !parseNumber(value.text().get(), v)) {
            return invalid(file, "key " + name + " is not a number");
        }
        // A key that appears twice keeps its last value.
        setter->second(d, v);
        haveMax |= name == "maxParticles";
        haveLife |= name == "particleLifespan";
    }
    if (!haveMax || !haveLife) return invalid(file, "maxParticles or particleLifespan missing");
    if (d.emitterType != 0 && d.emitterType != 1) return invalid(file, "unknown emitterType");
    // A negative lifespan becomes 0, which update treats as an emission interval of 0.
    d.life = std::max(d.life, 0.0f);
    d.valid = true;
    holdBack(file, d);
    return d;
}

namespace {
std::map<std::string, ParticleDescription> readDescriptions;  // by path
}  // namespace

// The reference stays good while other files are added, since a std::map does not move its
// entries, but not past forgetParticleDescriptions. Failed descriptions are cached too, so a
// broken file is read and reported once until then.
const ParticleDescription& particleDescription(const std::string& file) {
    auto it = readDescriptions.find(assetPath(file));
    if (it == readDescriptions.end())
        it = readDescriptions.emplace(assetPath(file), loadParticleDescription(file)).first;
    return it->second;
}

// Emitters already made keep working, as each has its own copy in desc_.
void forgetParticleDescriptions() { readDescriptions.clear(); }

// Gives back an emitter even for a broken file; active_ is then false and no position or texture
// is set, so callers need no special case.
ParticleEmitter* ParticleEmitter::create(const std::string& file) {
    ParticleEmitter* e = createNode<ParticleEmitter>();
    e->setName(file);
    e->file_ = file;
    e->desc_ = particleDescription(file);
    e->active_ = e->desc_.valid;
    if (!e->desc_.valid) return e;
    // The designer's source position is where the emitter stands until the game places it.
    e->setPosition(e->desc_.sourcePosition);
    if (e->desc_.textureFile.empty()) {
        reportBrokenAsset(file, "no textureFileName");
    } else {
        // The picture sits beside its description.
        const std::size_t slash = file.rfind('/');
        // For "fx/spark.plist" naming "dot.png" this asks for "fx/dot.png"; a file name without a
        // slash gives an empty folder.
        const std::string dir = slash == std::string::npos ? "" : file.substr(0, slash + 1);
        e->texture_ = TextureCache::instance().get(dir + e->desc_.textureFile);
    }
    return e;
}

// Leaving the graph cancels the per-frame update through cleanup, so it is asked for again at each
// entry.
void ParticleEmitter::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Removes the live particles at once and begins a fresh run, unless the description is invalid.
// The scene change is counted only if there was something on screen to clear.
void ParticleEmitter::restart() {
    if (!particles_.empty()) countSceneChange();
    particles_.clear();
    active_ = desc_.valid;
    elapsed_ = 0;
    emitCounter_ = 0;
}

// Ends the emission only; particles already out live on until their time is up.
void ParticleEmitter::stop() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleEmitter::emitOne() {
    const ParticleDescription& d = desc_;
    const Transform world = nodeToWorldTransform();
    // The square root of the area factor is one scale for both axes: a node scaled by 4 and 1
    // gives 2. The absolute value covers mirrored nodes, whose determinant is negative.
    const float worldScale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));

    Particle p{};
    p.startPos = world.apply({0, 0});
    // Braces evaluate left to right, so x takes its random number before y. Changing the order or
    // count of spread() calls changes which numbers all later particles get.
    p.pos = world.apply({d.sourcePositionVar.x * spread(), d.sourcePositionVar.y * spread()});
    p.timeToLive = std::max(0.0f, d.life + d.lifeVar * spread());
    // The rates below divide by this, so a lifetime of 0 must not reach them; timeToLive itself
    // may stay 0.
    const float life = std::max(p.timeToLive, 1e-6f);

    for (int i = 0; i < 4; ++i) {
        const float start = clamp01(d.startColor[i] + d.startColorVar[i] * spread());
        const float end = clamp01(d.endColor[i] + d.endColorVar[i] * spread());
        p.color[i] = start;
        // Change per second: from 1 to 0 over a life of 2 seconds is -0.5.
        p.deltaColor[i] = (end - start) / life;
    }
    const float startSize = particleSize(d.startSize + d.startSizeVar * spread());
    // With -1 the particle keeps its start size, and no random number is drawn for the end.
    const float endSize = d.endSize == -1 ? startSize : particleSize(d.endSize + d.endSizeVar * spread());
    p.size = startSize * worldScale;
    p.deltaSize = (endSize - startSize) * worldScale / life;
    const float startSpin = d.startSpin + d.startSpinVar * spread();
    const float endSpin = d.endSpin + d.endSpinVar * spread();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    const float angle = (d.angle + d.angleVar * spread()) * kDegrees;
    // Type 0 flies off with a speed and is pulled by accelerations; type 1 circles its start point
    // while its radius goes from maxRadius to minRadius.
    if (d.emitterType == 0) {
        const float speed = d.speed + d.speedVar * spread();
        p.dir = turn(world, {std::cos(angle) * speed, std::sin(angle) * speed});
        p.radialAccel = (d.radialAccel + d.radialAccelVar * spread()) * worldScale;
        p.tangentialAccel = (d.tangentialAccel + d.tangentialAccelVar * spread()) * worldScale;
    } else {
        const float startRadius = d.maxRadius + d.maxRadiusVar * spread();
        const float endRadius = d.minRadius + d.minRadiusVar * spread();
        p.angle = angle;
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.degreesPerSecond = (d.rotatePerSecond + d.rotatePerSecondVar * spread()) * kDegrees;
        // The offset points against the angle: angle 0 and radius 10 give (-10, 0) before the
        // world transform.
        const Vec2 offset = turn(world, {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius});
        // Replaces the position set above, so the source position variance has no effect on this
        // type.
        p.pos = p.startPos + offset;
    }
    particles_.push_back(p);
}

void ParticleEmitter::update(float dt) {
    // Nothing to emit and nothing alive: the frame changes nothing.
    if (!desc_.valid || (!active_ && particles_.empty())) return;
    // Live particles move every frame; an emitter with none shows nothing new.
    if (!particles_.empty()) countSceneChange();
    const ParticleDescription& d = desc_;
    const std::size_t capacity = static_cast<std::size_t>(d.maxParticles);

    if (active_ && capacity > 0) {
        // maxParticles over a lifetime: a full system renews itself as particles die.
        const float interval = d.life > 0 ? d.life / static_cast<float>(d.maxParticles) : 0;
        // Time is saved up only while there is room; otherwise a full system would release a burst
        // as soon as particles died.
        if (particles_.size() < capacity) emitCounter_ += dt;
        // With a life of 2 and 100 particles the interval is 0.02, so a frame of 0.05 emits two
        // and carries about 0.01 over to the next.
        while (particles_.size() < capacity && emitCounter_ > interval) {
            emitOne();
            emitCounter_ -= interval;
            // An interval of 0 would never use up the counter and would fill the system at once;
            // clearing it limits such an emitter to one particle a frame.
            if (interval <= 0) emitCounter_ = 0;
        }
        elapsed_ += dt;
        // A negative duration never ends. The small allowance absorbs rounding in the summed frame
        // times, so the emission does not run a frame too long.
        if (d.duration >= 0 && elapsed_ + 1e-4f >= d.duration) active_ = false;
    }

    const Transform world = nodeToWorldTransform();
    const Vec2 gravity = turn(world, d.gravity);
    // Particles emitted just above are in this loop too, so they age and move by a whole dt in
    // their first frame.
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (d.emitterType == 0) {
            Vec2 accel = gravity;
            // Most descriptions pull along gravity alone: no direction to work out.
            if (p.radialAccel != 0 || p.tangentialAccel != 0) {
                Vec2 radial = p.pos - p.startPos;
                const float len = std::sqrt(radial.x * radial.x + radial.y * radial.y);
                // A particle exactly on its start point has no outward direction; it gets zero
                // instead of a division by zero.
                radial = len > 0 ? radial * (1 / len) : Vec2();
                // The outward direction turned a quarter: (1, 0) becomes (0, 1).
                const Vec2 tangential(-radial.y, radial.x);
                accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity;
            }
            // Velocity first, then position with the new velocity: from rest, a pull of -100 over
            // 0.1 seconds gives -10 and moves the particle by -1 in that same frame. Swapping the
            // two lines would change the paths.
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.startPos + turn(world, {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius});
        }
        // Clamped because the last step before death may overshoot the planned end size.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        for (int i = 0; i < 4; ++i) p.color[i] = clamp01(p.color[i] + p.deltaColor[i] * dt);
    }
    // When the last particles die here, the change counted at the top of update still gets them
    // wiped from the screen.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    // Needed for the frame in which an empty emitter puts out its first particles, as the check at
    // the top saw none.
    if (!particles_.empty()) countSceneChange();
}

}  // namespace eng
