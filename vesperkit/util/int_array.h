#pragma once
// The engine's own int array, through which the facade hands out lists of numbers (sprite numbers,
// for one).
#include <cstdint>
#include <vector>

#include "interfaces/int_array.h"
#include "vesperkit/base/ref_counted.h"

class CIntArray final : public vesperkit::RefCounted<IIntArray> {
public:
    // The largest count the array takes (the limit of a 32-bit process's int vector).
    static constexpr int kMaxCount = 1073741823;

    int32_t* At(int index) override;
    int32_t* Data() override;
    void ShrinkToFit() override { values_.shrink_to_fit(); }
    void Clear() override { values_.clear(); }
    bool IsEmpty() override { return values_.empty(); }
    int32_t* Front() override;
    int32_t* Back() override;
    void PopBack() override {
        if (!values_.empty()) values_.pop_back();
    }
    void PushBack(int32_t value) override;
    int Size() override { return static_cast<int>(values_.size()); }
    void Resize(int count) override;
    int Capacity() override { return static_cast<int>(values_.capacity()); }
    void Reserve(int count) override;
    void Sort() override;

    const std::vector<int32_t>& values() const { return values_; }

private:
    ~CIntArray() override = default;
    int32_t* require_element(const char* what);

    std::vector<int32_t> values_;
};
