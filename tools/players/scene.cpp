/*
 * Looks at the running scene afresh on each call and keeps nothing between calls: settledScreen
 * picks the layer to search, findBelow walks the nodes under it, and isShown and onCanvas judge a
 * node or a point.
 */
#include "tools/players/scene.h"

namespace players {

eng::Node* screenOf(const eng::Scene* scene) {
    if (scene == nullptr || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

eng::Node* settledScreen() {
    const eng::Director& director = eng::Director::instance();
    eng::Scene* scene = director.getRunningScene();
    if (scene == nullptr || director.getFade().active || director.getNewestScene() != scene) return nullptr;
    return screenOf(scene);
}

eng::Node* findBelow(const eng::Node* root, const std::string& name) {
    for (eng::Node* child : root->getChildren()) {
        // Tested before descending, so a parent wins over a node of the same name inside it;
        // `root` itself is not tested.
        if (child->getName() == name) return child;
        if (eng::Node* found = findBelow(child, name)) return found;
    }
    return nullptr;
}

bool isShown(const eng::Node* n) {
    for (; n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool onCanvas(eng::Vec2 p) {
    const eng::Size canvas = eng::Director::instance().getWinSize();
    return p.x >= 0 && p.y >= 0 && p.x <= canvas.width && p.y <= canvas.height;
}

}  // namespace players
