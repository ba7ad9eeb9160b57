#pragma once
// A ring of ready-made objects handed out and taken back without making new ones; a growable
// pool adds its initial size again whenever every object is out.

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "touchlist/ObjectPoolFactory.h"
#include "touchlist/SimpleFactory.h"

template <class T>
class ObjectPool {
  public:
    explicit ObjectPool(bool grow = false) : grow_(grow) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// Drops the ring and builds one of `size` new objects made by `type`, or by the factory
    /// set before when no class is given.
    void allocate(int size, ObjectClass<T> type = {}) {
        deconstruct();
        if (type) {
            factory_ = std::make_shared<SimpleFactory<T>>(std::move(type));
        } else if (!factory_) {
            throw std::logic_error("nothing to instantiate.");
        }
        initSize_ = currSize_ = std::max(size, 0);
        for (int i = 0; i < initSize_; ++i) {
            ObjNode* node = newNode();
            node->next = head_;
            if (!tail_) {
                tail_ = node;
            }
            head_ = node;
        }
        if (tail_) {
            tail_->next = head_;
        }
        nextOut_ = nextReturn_ = head_;
    }

    void setFactory(std::shared_ptr<ObjectPoolFactory<T>> factory) {
        factory_ = std::move(factory);
    }

    /// Hands out the next free object.
    rt::Ref<T> object() {
        if (usageCount_ == currSize_) {
            if (!grow_ || initSize_ <= 0) {
                throw std::logic_error("object pool exhausted.");
            }
            grow();
        }
        rt::Ref<T> out = std::move(nextOut_->data);
        nextOut_->data = nullptr;
        nextOut_ = nextOut_->next;
        ++usageCount_;
        return out;
    }

    /// Takes an object back; ignored while nothing is out (and for no object at all, which
    /// would leave a slot counted as full but empty).
    void setObject(rt::Ref<T> object) {
        if (usageCount_ == 0 || !object) {
            return;
        }
        --usageCount_;
        nextReturn_->data = std::move(object);
        nextReturn_ = nextReturn_->next;
    }

    int size() const { return currSize_; }
    int usageCount() const { return usageCount_; }
    int wasteCount() const { return currSize_ - usageCount_; }

    /// Calls `fn` on every object the ring holds, head to tail.
    void initialze(const std::function<void(T&)>& fn) {
        for (ObjNode* node = head_; node; node = node == tail_ ? nullptr : node->next) {
            if (node->data) {
                fn(*node->data);
            }
        }
    }

    /// With nothing out, a grown pool shrinks back to its first nodes; with objects out, the
    /// objects still held are dropped and only the emptied slots stay (topped up with new
    /// objects to the initial size).
    void purge() {
        if (usageCount_ == 0) {
            if (currSize_ > initSize_) {
                shrinkToInitialSize();
            }
            return;
        }
        std::vector<ObjNode*> emptied;
        for (ObjNode* node = head_; node; node = node == tail_ ? nullptr : node->next) {
            if (!node->data) {
                emptied.push_back(node);
            }
        }
        keepOnly(emptied);
        std::reverse(emptied.begin(), emptied.end());
        linkRing(emptied);
        currSize_ = usageCount_ = static_cast<int>(emptied.size());
        if (usageCount_ < initSize_) {
            ObjNode* first = appendNodes(initSize_ - usageCount_);
            nextOut_ = first;
            currSize_ = initSize_;
        }
    }

    /// Forgets the ring; the pool must be allocated again before use.
    void deconstruct() {
        for (auto& node : nodes_) {
            node->next = nullptr;
        }
        nodes_.clear();
        head_ = tail_ = nextOut_ = nextReturn_ = nullptr;
        initSize_ = currSize_ = usageCount_ = 0;
    }

  private:
    struct ObjNode {
        ObjNode* next = nullptr;
        rt::Ref<T> data;  // empty while its object is out
    };

    ObjNode* newNode() {
        nodes_.push_back(std::make_unique<ObjNode>());
        nodes_.back()->data = factory_->create();
        return nodes_.back().get();
    }

    /// Links `count` new nodes after the tail and closes the ring; returns the first of them.
    ObjNode* appendNodes(int count) {
        ObjNode* first = nullptr;
        for (int i = 0; i < count; ++i) {
            ObjNode* node = newNode();
            if (!first) {
                first = node;
            }
            tail_->next = node;
            tail_ = node;
        }
        tail_->next = head_;
        return first;
    }

    void grow() {
        ObjNode* first = appendNodes(initSize_);
        currSize_ += initSize_;
        nextReturn_ = head_;
        nextOut_ = first;
    }

    void shrinkToInitialSize() {
        std::vector<ObjNode*> kept;
        ObjNode* node = head_;
        for (int i = 0; i < initSize_; ++i, node = node->next) {
            kept.push_back(node);
        }
        keepOnly(kept);
        linkRing(kept);
        currSize_ = initSize_;
    }

    /// Makes a ring of `ring` in order, with both cursors at its head.
    void linkRing(const std::vector<ObjNode*>& ring) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            ring[i]->next = ring[(i + 1) % ring.size()];
        }
        head_ = ring.front();
        tail_ = ring.back();
        nextOut_ = nextReturn_ = head_;
    }

    void keepOnly(const std::vector<ObjNode*>& kept) {
        std::erase_if(nodes_, [&](const std::unique_ptr<ObjNode>& node) {
            return std::find(kept.begin(), kept.end(), node.get()) == kept.end();
        });
    }

    std::shared_ptr<ObjectPoolFactory<T>> factory_;
    std::vector<std::unique_ptr<ObjNode>> nodes_;  // owns the ring's nodes
    int initSize_ = 0;
    int currSize_ = 0;
    int usageCount_ = 0;
    bool grow_;
    ObjNode* head_ = nullptr;
    ObjNode* tail_ = nullptr;
    ObjNode* nextOut_ = nullptr;
    ObjNode* nextReturn_ = nullptr;
};
