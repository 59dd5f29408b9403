/*
 * Describes component classes by name through type-erased closures, so JSON scene data can create
 * a component, fill its members and be written back without the loader knowing the C++ type.
 * Registry::add makes a ClassDesc and a ClassBuilder fills it; each field closure goes through the
 * FieldCodec for the member's type. Codecs validate before converting and throw a SceneError
 * located by the LoadContext, whereas a name registered twice throws std::logic_error. References
 * to objects are only queued during reading and are resolved by deferred steps, so the fields they
 * fill must keep their addresses until those steps have run.
 */
#pragma once
// Component classes by name: how to create them, their scene-set and
// inspectable fields, their callable operations and their class-wide fields.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Statics.h"

namespace hv {

using Json = nlohmann::json;

// Thrown for bad scene data; mistakes in registering classes use std::logic_error instead.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field reader needs from the loader: object lookup by path, and a way
// to resolve references once the whole tree exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual GameObject* resolve(const std::string& path) = 0;  // null when missing
    // The steps queued by the reference codecs hold a pointer to this context and a reference to
    // the destination field, so both must still exist, unmoved, when a step runs.
    virtual void defer(std::function<void()> step) = 0;
    // Quoted as they stand by fail and copied by the reference codecs, so they must describe the
    // field being read at that moment.
    std::string file, object, field;
    [[noreturn]] void fail(const std::string& msg) const {
        throw SceneError(file + ": object \"" + object + "\", field \"" + field + "\": " + msg);
    }
};

// A resource template by name ("MyGiftBox"); copies are made with Objects::instantiate.
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

// Left undefined on purpose of the compiler check: a field whose type has no specialisation does
// not build. The second parameter lets a partial specialisation apply under a condition.
template <class T, class = void>
struct FieldCodec;

// A JSON number as T, or a located error: a value of another type, or one
// that T cannot hold (converting it would be undefined).
template <class T>
T sceneNumber(const Json& j, LoadContext& ctx, const std::string& what = "a number") {
    // true becomes 1 and false becomes 0. The vector and colour codecs do not want this and turn
    // booleans away before calling here.
    if (j.is_boolean()) return static_cast<T>(j.get<bool>());
    if (!j.is_number()) {
        // The offending value may be a whole object or list, so the message quotes no more than
        // its first 40 characters.
        std::string shown = j.dump();
        if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
        ctx.fail("expected " + what + ", not " + shown);
    }
    bool fits;
    if constexpr (std::is_integral_v<T>) {
        // The unsigned test comes first because is_number_integer also holds for unsigned values,
        // and one above the int64_t maximum would not survive the signed comparison.
        if (j.is_number_unsigned())
            fits = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
        else if (j.is_number_integer())
            fits = j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                   j.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max());
        else {
            // Truncation toward zero must land inside T for the cast to be defined.
            double d = j.get<double>(), top = std::ldexp(1.0, std::numeric_limits<T>::digits);
            // For int32_t, digits is 31, so top is 2147483648 and bottom is -2147483648.
            // 2147483647.9 passes and truncates to 2147483647, while 2147483648.0 is refused;
            // -2147483648.5 passes because it truncates to the minimum.
            double bottom = std::is_signed_v<T> ? -top : 0.0;
            fits = std::isfinite(d) && d > bottom - 1.0 && d < top;
        }
    } else {
        double d = j.get<double>();
        // Compared as double before narrowing: 1e39 is finite here but too large for a float, so
        // it is refused rather than cast.
        fits = std::isfinite(d) && d >= -static_cast<double>(std::numeric_limits<T>::max()) &&
               d <= static_cast<double>(std::numeric_limits<T>::max());
    }
    if (!fits) ctx.fail("the number " + j.dump() + " is out of range");
    // A fraction read into an integer field is accepted and truncated, so 2.9 gives 2.
    return j.get<T>();
}

template <class T>
struct NumberCodec {
    static void read(const Json& j, T& v, LoadContext& ctx) { v = sceneNumber<T>(j, ctx); }
    static Json write(const T& v) { return v; }
};
template <>
struct FieldCodec<int32_t> : NumberCodec<int32_t> {};
template <>
struct FieldCodec<int64_t> : NumberCodec<int64_t> {};
template <>
struct FieldCodec<float> : NumberCodec<float> {};
template <>
struct FieldCodec<double> : NumberCodec<double> {};
// Stricter than the number codecs: 1 and 0 are not taken as true and false, although a number
// field does accept true and false.
template <>
struct FieldCodec<bool> {
    static void read(const Json& j, bool& v, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.fail("expected true or false");
        v = j.get<bool>();
    }
    static Json write(const bool& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static void read(const Json& j, std::string& v, LoadContext& ctx) {
        if (!j.is_string()) ctx.fail("expected a text");
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
};
template <int N>
struct VecCodec {
    template <class V>
    static void read(const Json& j, V& v, LoadContext& ctx) {
        // The length must match exactly; missing components are not filled in.
        if (!j.is_array() || j.size() != N) ctx.fail("expected " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            if (j[i].is_boolean()) ctx.fail("expected " + std::to_string(N) + " numbers, not " + j[i].dump());
            // Components are stored one by one, so when a later one fails the earlier ones have
            // already been overwritten.
            v[i] = sceneNumber<float>(j[i], ctx, std::to_string(N) + " numbers");
        }
    }
    template <class V>
    static Json write(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <>
struct FieldCodec<Vec2> : VecCodec<2> {};
template <>
struct FieldCodec<Vec3> : VecCodec<3> {};
template <>
struct FieldCodec<Vec4> : VecCodec<4> {};
template <>
struct FieldCodec<Color> {
    static void read(const Json& j, Color& c, LoadContext& ctx) {
        const std::string what = "a colour [r, g, b(, a)] of numbers";
        // Three numbers are enough, and alpha is then 1: [1, 0.5, 0] gives an opaque colour. The
        // components are not clamped to 0..1.
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.fail("expected " + what);
        for (auto& e : j)
            if (e.is_boolean()) ctx.fail("expected " + what + ", not " + e.dump());
        // The four values are converted before the assignment, so a failure leaves the colour as
        // it was.
        c = {sceneNumber<float>(j[0], ctx, what), sceneNumber<float>(j[1], ctx, what), sceneNumber<float>(j[2], ctx, what),
             j.size() == 4 ? sceneNumber<float>(j[3], ctx, what) : 1.0f};
    }
    static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};
template <>
struct FieldCodec<Quat> {
    static void read(const Json& j, Quat& q, LoadContext& ctx) {
        // Scene files give a rotation as three Euler angles in degrees. Reading into a temporary
        // keeps the old rotation when a number is refused.
        Vec3 e;
        VecCodec<3>::read(j, e, ctx);
        q = quatFromEuler(e);
    }
    // Written as the raw x, y, z, w, not as angles, so this output is not in the form that read
    // accepts.
    static Json write(const Quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
};
template <>
struct FieldCodec<TemplateRef> {
    static void read(const Json& j, TemplateRef& t, LoadContext& ctx);
    // An empty name, meaning no template, is written as null.
    static Json write(const TemplateRef& t) { return t.name.empty() ? Json() : Json(t.name); }
};
template <>
struct FieldCodec<Ref<GameObject>> {
    static void read(const Json& j, Ref<GameObject>& r, LoadContext& ctx) {
        // Null clears the reference at once; nothing has to be looked up, so no step is deferred.
        if (j.is_null()) {
            r = nullptr;
            return;
        }
        if (!j.is_string()) ctx.fail("expected an object path");
        std::string path = j.get<std::string>();
        LoadContext* c = &ctx;
        // Copied because the step runs later, when the context may already name another field and
        // the error would point to the wrong place.
        std::string file = ctx.file, object = ctx.object, field = ctx.field;
        // r is captured by reference: the step writes straight into the component's field, which
        // must not have been moved or destroyed by then.
        ctx.defer([c, path, &r, file, object, field] {
            GameObject* o = c->resolve(path);
            if (!o) throw SceneError(file + ": object \"" + object + "\", field \"" + field + "\": no object at path \"" + path + "\"");
            r = o;
        });
    }
    // A destroyed object reads as null through Ref, so it is written as null rather than by a
    // stale path.
    static Json write(const Ref<GameObject>& r) { return r ? Json(r->path()) : Json(); }
};
// A reference to a component: the path of its object (the first component of
// the field's class there is taken).
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    // Works in two phases like the object reference codec, but the lookup can fail in two ways: no
    // object at the path, or an object there without a T. T must be a complete type for the
    // base-class test that selects this codec.
    static void read(const Json& j, Ref<T>& r, LoadContext& ctx) {
        if (j.is_null()) {
            r = nullptr;
            return;
        }
        if (!j.is_string()) ctx.fail("expected an object path");
        std::string path = j.get<std::string>();
        LoadContext* c = &ctx;
        std::string file = ctx.file, object = ctx.object, field = ctx.field;
        ctx.defer([c, path, &r, file, object, field] {
            GameObject* o = c->resolve(path);
            std::string where = file + ": object \"" + object + "\", field \"" + field + "\": ";
            if (!o) throw SceneError(where + "no object at path \"" + path + "\"");
            T* t = o->getComponent<T>();
            if (!t) throw SceneError(where + "object \"" + path + "\" has no component of the expected class");
            r = t;
        });
    }
    static Json write(const Ref<T>& r) { return r ? Json(r->gameObject().path()) : Json(); }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected a list");
        // The scene's list replaces the default contents instead of adding to them.
        v.clear();
        v.reserve(j.size());  // element addresses must stay put for deferred references
        v.resize(j.size());
        // Starts only once the vector has its final size, because an element's read may defer a
        // step that keeps a reference to v[i]. An error names the list's field, not the index.
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(j[i], v[i], ctx);
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::write(e));
        return a;
    }
};
template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static void read(const Json& j, std::array<T, N>& v, LoadContext& ctx) {
        // A fixed-size array must be given in full; unlike a vector, it cannot take its length
        // from the data.
        if (!j.is_array() || j.size() != N) ctx.fail("expected a list of " + std::to_string(N));
        for (size_t i = 0; i < N; ++i) FieldCodec<T>::read(j[i], v[i], ctx);
    }
    static Json write(const std::array<T, N>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<T>::write(e));
        return a;
    }
};

struct FieldDesc {
    std::string name;
    // False for entries made by state and computed, whose read is empty and must not be called.
    bool sceneSet = true;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&)> write;
};

struct OperationDesc {
    // When false, call ignores its int argument, so a caller can use one signature for both kinds.
    bool takesInt = false;
    std::function<void(Component&, int)> call;
};

struct ClassDesc {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    // Kept in registration order, unlike the operations, which the map sorts by name.
    std::vector<FieldDesc> fields;
    std::map<std::string, OperationDesc> operations;
    std::vector<std::pair<std::string, std::function<Json()>>> classWide;
    // Readers of the class-wide fields that can be set (classField; a
    // classValue is derived and has none).
    std::map<std::string, std::function<void(const Json&, LoadContext&)>> classWideRead;
};

// Each method adds one entry to the ClassDesc and returns the builder, so calls can be chained.
// The closures cast Component to T without a check, so a description may only be used with
// instances of the class it was registered for.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassDesc& d) : d_(d) {}
    // A field the scene may set and the dump shows.
    template <class F>
    ClassBuilder& field(const char* name, F T::*m) {
        // field, state and computed share one set of names, so a name used by one is refused by
        // the others.
        unique(name);
        d_.fields.push_back({name, true,
                             [m](Component& c, const Json& j, LoadContext& ctx) { FieldCodec<F>::read(j, static_cast<T&>(c).*m, ctx); },
                             [m](const Component& c) { return FieldCodec<F>::write(static_cast<const T&>(c).*m); }});
        return *this;
    }
    // A field the dump shows but the scene cannot set.
    template <class F>
    ClassBuilder& state(const char* name, F T::*m) {
        unique(name);
        d_.fields.push_back({name, false, nullptr, [m](const Component& c) { return FieldCodec<F>::write(static_cast<const T&>(c).*m); }});
        return *this;
    }
    template <class G>
    ClassBuilder& computed(const char* name, G get) {
        // The result is converted straight to Json, without a FieldCodec, so get must return
        // something Json can be built from.
        unique(name);
        d_.fields.push_back({name, false, nullptr, [get](const Component& c) { return Json(get(static_cast<const T&>(c))); }});
        return *this;
    }
    ClassBuilder& op(const char* name, void (T::*f)()) {
        uniqueOp(name);
        d_.operations[name] = {false, [f](Component& c, int) { (static_cast<T&>(c).*f)(); }};
        return *this;
    }
    ClassBuilder& op(const char* name, void (T::*f)(int)) {
        // Both overloads share the name map, so an operation cannot have a form with an int and
        // one without under the same name.
        uniqueOp(name);
        d_.operations[name] = {true, [f](Component& c, int a) { (static_cast<T&>(c).*f)(a); }};
        return *this;
    }
    // A class-wide operation (needs no instance).
    ClassBuilder& op(const char* name, void (*f)()) {
        uniqueOp(name);
        // The component argument is unused, but the common call signature still requires one.
        d_.operations[name] = {false, [f](Component&, int) { f(); }};
        return *this;
    }
    template <class S, class F>
    ClassBuilder& classField(const char* name, F S::*m) {
        uniqueClassWide(name);
        // statics<S>() is called at every access instead of keeping an address, so the closures
        // follow whatever instance it returns at that time.
        d_.classWide.push_back({name, [m] { return FieldCodec<F>::write(statics<S>().*m); }});
        d_.classWideRead[name] = [m](const Json& j, LoadContext& ctx) { FieldCodec<F>::read(j, statics<S>().*m, ctx); };
        return *this;
    }
    template <class G>
    ClassBuilder& classValue(const char* name, G get) {
        uniqueClassWide(name);
        d_.classWide.push_back({name, [get] { return Json(get()); }});
        return *this;
    }

private:
    [[noreturn]] void twice(const char* what, const char* name) const {
        throw std::logic_error("component class \"" + d_.name + "\": " + what + " \"" + name + "\" is registered twice");
    }
    void unique(const char* name) const {
        for (auto& f : d_.fields)
            if (f.name == name) twice("field", name);
    }
    void uniqueOp(const char* name) const {
        if (d_.operations.count(name)) twice("operation", name);
    }
    // Checks classWide rather than classWideRead, because only the former holds both classField
    // and classValue names.
    void uniqueClassWide(const char* name) const {
        for (auto& f : d_.classWide)
            if (f.first == name) twice("class-wide field", name);
    }
    // Refers to the entry inside the Registry's map, so the builder must not outlive the registry.
    ClassDesc& d_;
};

class Registry {
public:
    // A class registered twice is a start-up error, never a silent merge.
    template <class T>
    ClassBuilder<T> add(const std::string& name) {
        // Must come before the indexing below, which would return the existing entry and let a
        // second class overwrite it.
        if (classes_.count(name)) throw std::logic_error("component class \"" + name + "\" is registered twice");
        // A std::map keeps its elements in place as others are added, so this reference and the
        // pointers from find stay valid through later registrations.
        auto& d = classes_[name];
        d.name = name;
        // T needs a default constructor; its field values come afterwards through the read
        // closures.
        d.make = [] { return std::make_unique<T>(); };
        order_.push_back(name);
        return ClassBuilder<T>(d);
    }
    // Registers T under its own name using T::describe(ClassBuilder<T>&).
    template <class T>
    void add(const std::string& name, void (*describe)(ClassBuilder<T>&)) {
        // The class is entered first and describe then fills that same entry, so it can already be
        // found while describe runs.
        auto b = add<T>(name);
        describe(b);
    }
    const ClassDesc* find(const std::string& name) const {
        auto it = classes_.find(name);
        // An unknown name gives null, not an error; the caller decides what that means.
        return it == classes_.end() ? nullptr : &it->second;
    }
    const std::vector<std::string>& names() const { return order_; }

private:
    std::map<std::string, ClassDesc> classes_;
    // Registration order, which the map loses by sorting on the name.
    std::vector<std::string> order_;
};

Registry& registry();

// Registers a component class under its own name, with its fields and
// operations from Class::describe: HV_REGISTER(r, IglooSceneCS);
#define HV_REGISTER(registry, Class) (registry).add<Class>(#Class, &Class::describe)

}  // namespace hv
