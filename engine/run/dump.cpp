/*
 * Writes the newest scene's node tree as one header line followed by a line per selected node.
 * writeDump walks each layer through collect, which builds the slash-separated path and has
 * nodeLine read the node's state. The lines are held back until the walk ends, because the header
 * carries their count.
 */
#include "engine/run/dump.h"

#include "engine/director.h"
#include "engine/node.h"
#include "engine/particles.h"

namespace eng::run {

namespace {

std::vector<double> box(const Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }

JsonLine nodeLine(const Node& n, const std::string& path) {
    JsonLine line("node");
    line.text("path", path).text("name", n.getName()).text("kind", n.kind());
    // A cast is null for other kinds of node, which then leave out the fields that depend on it.
    const auto* sprite = dynamic_cast<const Sprite*>(&n);
    const auto* bar = dynamic_cast<const ProgressBar*>(&n);
    const auto* emitter = dynamic_cast<const ParticleEmitter*>(&n);
    if (sprite) line.text("image", sprite->getImageFile());
    if (bar) line.text("image", bar->getSprite() ? bar->getSprite()->getImageFile() : std::string());
    if (emitter) line.text("file", emitter->getFile());

    // The node's own point on the canvas: its position through the parent's transform.
    const Vec2 p = n.getPosition();
    // A position is in the parent's space; without a parent it is taken as it stands.
    const Vec2 w = n.getParent() ? n.getParent()->nodeToWorldTransform().apply(p) : p;
    line.number("x", p.x).number("y", p.y).number("wx", w.x).number("wy", w.y);
    line.number("sx", n.getScaleX()).number("sy", n.getScaleY()).number("rot", n.getRotation());
    line.integer("opacity", n.getOpacity()).boolean("visible", n.isVisible());
    line.integer("z", n.getLocalZOrder()).integer("tag", n.getTag());
    line.integer("actions", static_cast<long long>(n.getNumberOfRunningActions()));
    line.numbers("box", box(n.getBoundingBox())).numbers("wbox", box(n.getWorldBoundingBox()));
    if (bar) line.number("percent", bar->getPercentage());
    if (emitter) {
        line.boolean("active", emitter->isActive()).number("duration", emitter->getDuration());
        line.integer("particles", static_cast<long long>(emitter->getParticleCount()));
    }
    return line;
}

// Depth first in drawing order, each node before its children.
void collect(const Node& n, const std::string& parentPath, const std::string* only,
             std::vector<JsonLine>& out) {
    const std::string path = parentPath.empty() ? n.getName() : parentPath + "/" + n.getName();
    // The filter limits the output, not the walk: a match deep under unmatched nodes is still
    // found and has its full path, such as Room/Shelf/Cup.
    if (only == nullptr || n.getName() == *only) out.push_back(nodeLine(n, path));
    for (const Node* child : n.getChildren()) collect(*child, path, only, out);
}

}  // namespace

void writeDump(JsonTraceSink& sink, const std::string* only) {
    const Scene* scene = Director::instance().getNewestScene();
    std::vector<JsonLine> lines;
    std::string screen;
    // Without a scene the dump is still one header line, with an empty screen and count 0.
    if (scene != nullptr) {
        const auto& layers = scene->getChildren();
        if (!layers.empty()) screen = layers.front()->getName();
        // The scene itself gets no line; paths start at its layers.
        for (const Node* layer : layers) collect(*layer, "", only, lines);
    }
    sink.write(
        JsonLine("dump").text("screen", screen).integer("count", static_cast<long long>(lines.size())));
    for (const JsonLine& line : lines) sink.write(line);
}

}  // namespace eng::run
