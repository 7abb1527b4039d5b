#pragma once
// A plain in-memory pool: objects made by a creation function, handed out oldest first and
// taken back up to a size limit.
#include <deque>
#include <functional>
#include <stdexcept>
#include <utility>

namespace Duskreach::Foundation {

template <class T>
class QueueObjectPool {
public:
    // Fills the pool with initialCapacity objects at once. createFunc is required.
    QueueObjectPool(std::function<T()> createFunc, std::function<void(T&)> actionOnGet,
                    std::function<void(T&)> actionOnRelease, int initialCapacity, int maxSize)
        : _createFunc(std::move(createFunc)),
          _actionOnGet(std::move(actionOnGet)),
          _actionOnRelease(std::move(actionOnRelease)),
          _maxSize(maxSize) {
        if (!_createFunc) throw std::invalid_argument("createFunc");
        for (int i = 0; i < initialCapacity; ++i) _objects.push_back(_createFunc());
    }

    // A fresh object when the pool is empty (actionOnGet is not run on it), else the oldest.
    T Get() {
        if (_objects.empty()) return _createFunc();
        if (_actionOnGet) _actionOnGet(_objects.front());
        T item = std::move(_objects.front());
        _objects.pop_front();
        return item;
    }

    // actionOnRelease runs on every item; a full pool then drops it.
    void Release(T item) {
        if (_actionOnRelease) _actionOnRelease(item);
        if (static_cast<int>(_objects.size()) < _maxSize) _objects.push_back(std::move(item));
    }

    int Count() const { return static_cast<int>(_objects.size()); }

private:
    std::deque<T> _objects;
    std::function<T()> _createFunc;
    std::function<void(T&)> _actionOnGet;
    std::function<void(T&)> _actionOnRelease;
    int _maxSize;
};

}  // namespace Duskreach::Foundation
