#pragma once
// The host's script values: strings, int (or float) arrays, string arrays, structures and arrays
// of structures, as the VM hands them to the plug-ins for the duration of a call. The scene player
// keeps its variables in them, and tests check what a call wrote into them.
//
// Every array and structure can be told to refuse work (ScriptFaults), as a VM short of memory or
// guarding its storage would: a refused resize answers false, a refused element or member set
// leaves the value as it was, a refused read gives null.
#include <climits>
#include <concepts>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/script_values.h"

namespace host {

// Host-owned script objects: counted, never freed through Release.
template <class Interface>
class ScriptValue : public Interface {
public:
    virtual ~ScriptValue() = default;  // after every slot of the interface
    int AddRef() override { return ++count_; }
    int Release() override { return --count_; }

private:
    int count_ = 1;
};

struct ScriptFaults {
    bool refuse_resize = false;
    int refuse_set_from = INT_MAX;   // sets of this index and above are dropped
    int refuse_read_from = INT_MAX;  // reads of this index and above give null
};

// The shape of a script value, from which the host makes fresh ones: a structure's member list, an
// array's element shape, for as deep as the nesting goes.
struct ScriptShape {
    int type = kScriptInt;
    // kScriptStruct: the members. kScriptStructArray: one entry, the element structure's shape.
    std::vector<ScriptShape> members;
};

class ScriptString : public ScriptValue<IString> {
public:
    explicit ScriptString(std::string text = {}) : text_(std::move(text)) {}
    const char* Get() override { return text_.c_str(); }
    // Out of line: GCC 12 at -O3 reports a false overlap (-Wrestrict) in the string copy once the
    // call is inlined into a caller that passes a literal.
    void Set(const char* text) override;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// An array of 32-bit values (type 10 int, 11 float, or another code to test type checks). An int
// array never given a size reports type 14 and rank -1, as the VM's do; its first resize makes it
// report its elements (10) and one dimension.
class ScriptIntArray : public ScriptValue<IArray> {
public:
    explicit ScriptIntArray(std::vector<int> values = {}, int type = kScriptInt, int rank = 1)
        : values_(std::move(values)), type_(type), rank_(rank) {}
    int GetType() override { return type_; }
    int GetNumof() override { return static_cast<int>(values_.size()); }
    int GetRank() override { return rank_; }
    void* GetElement(int index) override {
        if (index < 0 || index >= GetNumof() || index >= faults_.refuse_read_from) return nullptr;
        return &values_[index];
    }
    void SetInt(int index, int value) override {
        if (index >= 0 && index < GetNumof() && index < faults_.refuse_set_from) values_[index] = value;
    }
    bool Realloc(int* numof, int rank) override {
        if (!numof || *numof < 0 || rank != 1 || faults_.refuse_resize) return false;
        values_.resize(*numof);
        rank_ = rank;
        if (type_ == kScriptIntArray) type_ = kScriptInt;  // a sized array reports its elements
        return true;
    }
    std::vector<int>& values() { return values_; }
    ScriptFaults& faults() { return faults_; }

private:
    std::vector<int> values_;
    int type_;
    int rank_;
    ScriptFaults faults_;
};

class ScriptStringArray : public ScriptValue<IArray> {
public:
    explicit ScriptStringArray(std::vector<std::string> values = {}) {
        for (auto& v : values) strings_.push_back(std::make_unique<ScriptString>(std::move(v)));
    }
    int GetType() override { return kScriptString; }
    int GetNumof() override { return static_cast<int>(strings_.size()); }
    int GetRank() override { return 1; }
    void* GetElement(int index) override {
        if (index < 0 || index >= GetNumof()) return nullptr;
        return static_cast<IString*>(strings_[index].get());
    }
    void SetInt(int, int) override {}
    bool Realloc(int* numof, int rank) override {
        if (!numof || *numof < 0 || rank != 1) return false;
        strings_.resize(*numof);
        for (auto& s : strings_)
            if (!s) s = std::make_unique<ScriptString>();
        return true;
    }
    std::vector<std::string> values() const {
        std::vector<std::string> out;
        for (const auto& s : strings_) out.push_back(s->text());
        return out;
    }

private:
    std::vector<std::unique_ptr<ScriptString>> strings_;
};

// A structure whose plain members (int, float, bool) share one contiguous block of 32-bit values,
// as the VM lays them out; other members are interfaces, either supplied by the test (the member
// type list constructor, set_object) or made and owned by the structure (the shape constructor).
class ScriptPage : public ScriptValue<IPage> {
public:
    explicit ScriptPage(std::vector<int> types) : types_(std::move(types)), plain_(types_.size(), 0),
                                                  objects_(types_.size(), nullptr) {}
    // Every member made fresh: ints 0, strings empty, arrays empty (rank -1 for int arrays, as the
    // VM leaves an array no size was given), nested structures likewise.
    // A template only so that `ScriptPage{{}}` still means the empty member list: a braced list
    // deduces no Shape.
    template <class Shape>
        requires std::same_as<Shape, ScriptShape>
    explicit ScriptPage(const Shape& shape);
    int GetNumof() override { return static_cast<int>(types_.size()); }
    int GetType(int index) override { return valid(index) ? types_[index] : 0; }
    void* GetMember(int index) override {
        if (!valid(index) || index >= faults_.refuse_read_from) return nullptr;
        if (objects_[index]) return objects_[index];
        return &plain_[index];
    }
    void SetInt(int index, const int* value) override {
        if (valid(index) && value && index < faults_.refuse_set_from) plain_[index] = *value;
    }
    void set_object(int index, IInterface* object) {
        if (valid(index)) objects_[index] = object;
    }
    IInterface* object(int index) const { return valid(index) ? objects_[index] : nullptr; }
    int& at(int index) { return plain_[index]; }
    ScriptFaults& faults() { return faults_; }

private:
    bool valid(int index) const { return index >= 0 && index < static_cast<int>(types_.size()); }
    std::vector<int> types_;
    std::vector<int> plain_;
    std::vector<IInterface*> objects_;
    std::vector<std::shared_ptr<void>> owned_;  // members made by the shape constructor
    ScriptFaults faults_;
};

// An array of structures, every element of one shape; a resize makes the new elements fresh.
// Reports its elements (13) and one dimension, or, never given a size, type 17 and rank -1; its
// first resize makes it report its elements.
class ScriptStructArray : public ScriptValue<IArray> {
public:
    explicit ScriptStructArray(ScriptShape element, int type = kScriptStructArray, int rank = 1)
        : element_(std::move(element)), type_(type), rank_(rank) {}
    int GetType() override { return type_; }
    int GetNumof() override { return static_cast<int>(pages_.size()); }
    int GetRank() override { return rank_; }
    void* GetElement(int index) override {
        if (index < 0 || index >= GetNumof() || index >= faults_.refuse_read_from) return nullptr;
        return static_cast<IPage*>(pages_[index].get());
    }
    void SetInt(int, int) override {}
    bool Realloc(int* numof, int rank) override {
        if (!numof || *numof < 0 || rank != 1 || faults_.refuse_resize) return false;
        pages_.resize(*numof);
        for (auto& p : pages_)
            if (!p) p = std::make_unique<ScriptPage>(element_);
        rank_ = rank;
        if (type_ == kScriptStructArray) type_ = kScriptStruct;  // a sized array reports its elements
        return true;
    }
    ScriptPage* page(int index) { return index >= 0 && index < GetNumof() ? pages_[index].get() : nullptr; }
    const ScriptShape& element_shape() const { return element_; }
    ScriptFaults& faults() { return faults_; }

private:
    ScriptShape element_;
    std::vector<std::unique_ptr<ScriptPage>> pages_;
    int type_;
    int rank_;
    ScriptFaults faults_;
};

template <class Shape>
    requires std::same_as<Shape, ScriptShape>
ScriptPage::ScriptPage(const Shape& shape) : ScriptPage(std::vector<int>{}) {
    for (const ScriptShape& m : shape.members) types_.push_back(m.type);
    plain_.assign(types_.size(), 0);
    objects_.assign(types_.size(), nullptr);
    for (size_t i = 0; i < shape.members.size(); ++i) {
        const ScriptShape& m = shape.members[i];
        std::shared_ptr<void> made;
        IInterface* object = nullptr;
        switch (m.type) {
        case kScriptString: {
            auto s = std::make_shared<ScriptString>();
            object = s.get(), made = s;
            break;
        }
        case kScriptStruct: {
            auto p = std::make_shared<ScriptPage>(m);
            object = p.get(), made = p;
            break;
        }
        case kScriptIntArray: {
            auto a = std::make_shared<ScriptIntArray>(std::vector<int>{}, kScriptIntArray, -1);
            object = a.get(), made = a;
            break;
        }
        case kScriptIntList: {
            auto a = std::make_shared<ScriptIntArray>();
            object = a.get(), made = a;
            break;
        }
        case kScriptStructArray: {
            auto a = std::make_shared<ScriptStructArray>(
                m.members.empty() ? ScriptShape{kScriptStruct, {}} : m.members[0], kScriptStructArray, -1);
            object = a.get(), made = a;
            break;
        }
        default: continue;  // a plain member
        }
        objects_[i] = object;
        owned_.push_back(std::move(made));
    }
}

}  // namespace host
