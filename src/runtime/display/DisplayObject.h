#pragma once
// Base of the display tree: position, scale, rotation, alpha, visibility, name and the pointer
// switch; bounds, coordinate conversion and hit tests. Display objects hold state only; the
// compositor draws them.
//
// Ownership (see runtime/core/RefCounted.h): objects are made with make<T>(); a container holds
// its children by Ref and each child points to its parent raw. Removing an object from its
// parent never destroys it while anything else holds a Ref (screens are removed, kept and
// re-added); listeners, tweens and timers refer to display objects weakly, and dispatch holds a
// protecting Ref while it runs.

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/core/EventDispatcher.h"
#include "runtime/core/Geometry.h"

namespace rt {

class DisplayObjectContainer;
class Stage;

/// The closed set of kinds the drawing code knows: what an object draws itself, and whether it
/// has children. A class outside the set draws nothing itself (PLAIN).
enum class NodeKind : std::uint8_t { PLAIN, BITMAP, SHAPE, TEXT, CONTAINER, SPRITE };

/// Scratch space for the drawing code: which of its passes over the tree last saw this object,
/// and where that pass keeps what it learnt of it.
struct DrawSlot {
    std::uint64_t pass = 0;
    std::uint32_t index = 0;
};

class DisplayObject : public EventDispatcher {
  public:
    DisplayObject();
    ~DisplayObject() override;

    NodeKind kind() const { return kind_; }
    bool isContainer() const { return kind_ == NodeKind::CONTAINER || kind_ == NodeKind::SPRITE; }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    const std::string& name() const { return name_; }
    bool mouseEnabled() const { return mouseEnabled_; }

    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    void setRotation(double degrees);
    void setAlpha(double v);
    void setVisible(bool v);
    void setName(std::string n) { name_ = std::move(n); }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

    /// Size of the bounds in the parent's coordinates.
    double width() const;
    double height() const;
    /// Scales the object so its bounds have this size (objects with a natural size override).
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    /// Clip rectangle in local coordinates: content outside is not drawn nor hit; the
    /// rectangle's origin shows at the object's position (a scrolled view).
    const std::optional<Rect>& scrollRect() const { return scrollRect_; }
    void setScrollRect(std::optional<Rect> r);
    /// A display object whose filled area limits what this object shows and where it is hit.
    DisplayObject* mask() const { return mask_.get(); }
    void setMask(Ref<DisplayObject> mask);
    /// Whether this object is the mask of another (a mask is not drawn itself).
    bool isMask() const { return maskOf_ != nullptr; }

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const { return stage_; }
    Ref<DisplayObjectContainer> parentRef() const;

    /// Local-to-parent transform (scroll rectangle offset included).
    Matrix matrix() const;
    /// Local-to-stage transform.
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    /// Bounds of this object's own drawing, in its coordinates (children not included).
    virtual Rect contentBounds() const { return {}; }
    /// Bounds of the whole subtree in this object's coordinates.
    virtual Rect localBounds() const;
    /// Bounds in the coordinates of `space` (the stage when null).
    Rect getBounds(const DisplayObject* space) const;

    /// Whether the object's own drawing covers a local point (default: its content bounds).
    virtual bool hitTestContent(Point local) const {
        return contentBounds().contains(local.x, local.y);
    }
    /// Whether the subtree covers a stage point (shapeFlag: by drawing, else by bounds).
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    /// Objects that take pointer events themselves (containers, text fields); pictures and
    /// shapes pass them to their parent.
    virtual bool isInteractive() const { return false; }

    /// Dispatches to this object and, for bubbling events, to its parents up to the stage.
    bool dispatchEvent(Event& event) override;

    /// Counts every visible change of any display object, so the compositor can tell an idle
    /// frame cheaply.
    static std::uint64_t sceneVersion() { return sceneVersion_; }
    /// Marks the whole scene changed from outside the tree (fonts): nothing drawn is known to
    /// be as it was.
    static void noteSceneChange() { sceneWideChange_ = ++sceneVersion_; }
    /// The scene version of the last noteSceneChange().
    static std::uint64_t sceneWideChange() { return sceneWideChange_; }
    /// The scene version of the last change of this object or of anything inside it: a
    /// subtree whose stamp is older than a frame is drawn as it was in that frame.
    std::uint64_t changeStamp() const { return changeStamp_; }

    DrawSlot& drawSlot() const { return drawSlot_; }

  protected:
    explicit DisplayObject(NodeKind kind);
    /// Call after any change that alters what is drawn: stamps the object and its ancestors.
    void changed();
    void listenerAdded(const std::string& type) override;
    void listenersEmptied(const std::string& type) override;

  private:
    friend class BitmapData;
    friend class DisplayObjectContainer;
    friend class Graphics;
    friend class Stage;
    void setParent(DisplayObjectContainer* parent);
    virtual void setStageRecursive(Stage* stage);

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    std::string name_;
    std::optional<Rect> scrollRect_;
    Ref<DisplayObject> mask_;
    DisplayObject* maskOf_ = nullptr;
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
    NodeKind kind_ = NodeKind::PLAIN;
    std::uint64_t changeStamp_;
    mutable DrawSlot drawSlot_;
    static inline std::uint64_t sceneVersion_ = 0;
    static inline std::uint64_t sceneWideChange_ = 0;
};

}  // namespace rt
