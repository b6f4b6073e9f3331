#include "fake_jvm.h"

#include <cstdarg>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace {

struct FakeObject {
    enum Kind { STRING, CLASS, THROWABLE, BYTE_ARRAY } kind;
    std::u16string text;    // a string's units, a throwable's message
    std::string className;  // a class's or a throwable's class name
    bool madeByLibrary = false;
    std::vector<jbyte> bytes = {};  // a byte array's
    RegistryFailure registry = {};  // a RegistryException's constructor arguments
};

struct FakeMethod {
    const FakeObject* owner;
    std::string name;
    std::string signature;
};

// What GetStringUTFChars or GetStringChars handed out, keyed by the pointer given.
struct HeldString {
    JniFunction takenWith;
    const FakeObject* string;
    std::vector<char> bytes;
    std::vector<jchar> units;
};

// Modified UTF-8: U+0000 as C0 80, every other unit, each half of a surrogate pair too, in one
// to three bytes.
std::vector<char> modifiedUtf8(const std::u16string& text) {
    std::vector<char> out;
    for (const char16_t unit : text) {
        if (unit != 0 && unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    out.push_back('\0');
    return out;
}

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes modified UTF-8; false for bytes that are not, the longer forms of a character among
// them (but C0 80 for U+0000).
bool fromModifiedUtf8(const char* bytes, std::u16string* text) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    while (*b) {
        if (*b < 0x80) {
            text->push_back(static_cast<char16_t>(*b));
            b += 1;
        } else if ((*b & 0xE0) == 0xC0 && continuation(b[1])) {
            const char16_t unit = static_cast<char16_t>(((*b & 0x1F) << 6) | (b[1] & 0x3F));
            if (unit < 0x80 && !(b[0] == 0xC0 && b[1] == 0x80)) return false;
            text->push_back(unit);
            b += 2;
        } else if ((*b & 0xF0) == 0xE0 && continuation(b[1]) && continuation(b[2])) {
            const char16_t unit =
                static_cast<char16_t>(((*b & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F));
            if (unit < 0x800) return false;
            text->push_back(unit);
            b += 3;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

struct FakeJvmState {
    struct Env {
        JNIEnv_ env;
        FakeJvmState* state;
    };

    JNINativeInterface_ functions{};
    Env env{};
    std::vector<std::unique_ptr<FakeObject>> objects;
    std::set<const void*> known;
    std::map<std::string, const FakeObject*> classes;
    std::vector<std::unique_ptr<FakeMethod>> methods;
    std::map<const void*, HeldString> held;
    std::vector<JniCall> calls;
    std::map<JniFunction, int> counts;
    std::multimap<JniFunction, int> failures;  // call numbers that fail
    std::function<void(JniFunction)> observer;
    const FakeObject* pending = nullptr;
    std::vector<std::string> misuses;

    static FakeJvmState& of(JNIEnv* env) { return *reinterpret_cast<Env*>(env)->state; }

    FakeObject* make(FakeObject object) {
        objects.push_back(std::make_unique<FakeObject>(std::move(object)));
        known.insert(objects.back().get());
        return objects.back().get();
    }

    void misuse(std::string what) { misuses.push_back(std::move(what)); }

    // Records the call; true when a planned failure applies to it.
    bool call(JniFunction function, std::string detail = {}) {
        if (observer) observer(function);
        // Releasing is allowed over a pending exception, as JNI allows it.
        const bool safeWhilePending = function == JniFunction::ReleaseStringUTFChars ||
                                      function == JniFunction::ReleaseStringChars;
        if (pending && !safeWhilePending)
            misuse(std::string(jniFunctionName(function)) + " called with " + pending->className +
                   " pending");
        calls.push_back({function, std::move(detail)});
        const int n = ++counts[function];
        auto range = failures.equal_range(function);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == n) return true;
        return false;
    }

    // The JVM's own failure: nothing made, the error pending.
    void failWith(const char* className, const std::string& message) {
        pending = make({FakeObject::THROWABLE, std::u16string(message.begin(), message.end()),
                        className, false});
    }

    const FakeObject* object(const void* reference, FakeObject::Kind kind, const char* use) {
        if (!reference) {
            misuse(std::string(use) + " given a null reference");
            return nullptr;
        }
        const auto* found = static_cast<const FakeObject*>(reference);
        if (!known.count(reference) || found->kind != kind) {
            misuse(std::string(use) + " given a reference the JVM did not make for it");
            return nullptr;
        }
        return found;
    }

    // A Release call, which must give back what the Get it pairs with handed out for the string.
    void release(JniFunction releasedWith, JniFunction takenWith, jstring string,
                 const void* chars) {
        call(releasedWith);
        auto it = held.find(chars);
        if (it == held.end() || it->second.takenWith != takenWith ||
            it->second.string != static_cast<const void*>(string)) {
            misuse(std::string(jniFunctionName(releasedWith)) +
                   " given what was not handed out for that string");
            return;
        }
        held.erase(it);
    }
};

namespace {

FakeJvmState& stateOf(JNIEnv* env) { return FakeJvmState::of(env); }

// The string that a Get of its characters takes, counted: null when the call is to fail, with
// an OutOfMemoryError pending, or the object is no string.
const FakeObject* stringToTake(FakeJvmState& s, jstring string, jboolean* isCopy,
                               JniFunction function) {
    const char* name = jniFunctionName(function);
    if (s.call(function)) {
        s.failWith("java/lang/OutOfMemoryError", name);
        return nullptr;
    }
    const FakeObject* object = s.object(string, FakeObject::STRING, name);
    if (object && isCopy) *isCopy = JNI_TRUE;
    return object;
}

const char* JNICALL getStringUTFChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    FakeJvmState& s = stateOf(env);
    const FakeObject* object = stringToTake(s, string, isCopy, JniFunction::GetStringUTFChars);
    if (!object) return nullptr;
    HeldString held{JniFunction::GetStringUTFChars, object, modifiedUtf8(object->text), {}};
    const char* bytes = held.bytes.data();
    s.held.emplace(bytes, std::move(held));
    return bytes;
}

void JNICALL releaseStringUTFChars(JNIEnv* env, jstring string, const char* bytes) {
    stateOf(env).release(JniFunction::ReleaseStringUTFChars, JniFunction::GetStringUTFChars, string,
                         bytes);
}

// The units carry no terminator; a guard unit behind them is not zero, so reading past the
// length shows.
const jchar* JNICALL getStringChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    FakeJvmState& s = stateOf(env);
    const FakeObject* object = stringToTake(s, string, isCopy, JniFunction::GetStringChars);
    if (!object) return nullptr;
    HeldString held{JniFunction::GetStringChars,
                    object,
                    {},
                    std::vector<jchar>(object->text.begin(), object->text.end())};
    held.units.push_back(0xBDBD);
    const jchar* units = held.units.data();
    s.held.emplace(units, std::move(held));
    return units;
}

void JNICALL releaseStringChars(JNIEnv* env, jstring string, const jchar* units) {
    stateOf(env).release(JniFunction::ReleaseStringChars, JniFunction::GetStringChars, string, units);
}

jsize JNICALL getStringLength(JNIEnv* env, jstring string) {
    FakeJvmState& s = stateOf(env);
    if (s.call(JniFunction::GetStringLength)) {
        s.failWith("java/lang/OutOfMemoryError", "GetStringLength");
        return 0;
    }
    const FakeObject* object = s.object(string, FakeObject::STRING, "GetStringLength");
    return object ? static_cast<jsize>(object->text.size()) : 0;
}

jstring JNICALL newStringUTF(JNIEnv* env, const char* bytes) {
    FakeJvmState& s = stateOf(env);
    if (s.call(JniFunction::NewStringUTF)) {
        s.failWith("java/lang/OutOfMemoryError", "NewStringUTF");
        return nullptr;
    }
    if (!bytes) {
        s.misuse("NewStringUTF given a null pointer");
        return nullptr;
    }
    std::u16string text;
    if (!fromModifiedUtf8(bytes, &text))
        s.misuse("NewStringUTF given bytes that are not modified UTF-8");
    FakeObject* made = s.make({FakeObject::STRING, text, {}, true});
    return reinterpret_cast<jstring>(made);
}

jstring JNICALL newString(JNIEnv* env, const jchar* units, jsize length) {
    FakeJvmState& s = stateOf(env);
    if (s.call(JniFunction::NewString)) {
        s.failWith("java/lang/OutOfMemoryError", "NewString");
        return nullptr;
    }
    if (length < 0 || (!units && length > 0)) {
        s.misuse("NewString given no characters or a negative length");
        return nullptr;
    }
    FakeObject* made =
        s.make({FakeObject::STRING, std::u16string(units, units + length), {}, true});
    return reinterpret_cast<jstring>(made);
}

// Every class a native method of the library may name; any other is not on the class path.
const char* const REGISTRY_EXCEPTION = "vormak/kelbry/zud/zudl/RegistryException";
// The constructor of RegistryException for the native side: status, its name, machine, root,
// path and value name.
const char* const REGISTRY_CONSTRUCTOR =
    "<init> (ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;)V";

// The one for a registry file: status, its name, the file, the line and the problem.
const char* const REGISTRY_FILE_CONSTRUCTOR =
    "<init> (ILjava/lang/String;Ljava/lang/String;JLjava/lang/String;)V";

bool onClassPath(const std::string& name) {
    return name == "vormak/kelbry/zud/zudl/ZudlNativeException" || name == REGISTRY_EXCEPTION ||
           name == "java/lang/NullPointerException" || name == "java/lang/OutOfMemoryError" ||
           name == "java/lang/UnsupportedOperationException";
}

jclass JNICALL findClass(JNIEnv* env, const char* name) {
    FakeJvmState& s = stateOf(env);
    const std::string className = name ? name : "";
    if (s.call(JniFunction::FindClass, className) || !onClassPath(className)) {
        s.failWith("java/lang/NoClassDefFoundError", className);
        return nullptr;
    }
    const FakeObject*& found = s.classes[className];
    if (!found) found = s.make({FakeObject::CLASS, {}, className, false});
    return reinterpret_cast<jclass>(const_cast<FakeObject*>(found));
}

jmethodID JNICALL getMethodID(JNIEnv* env, jclass type, const char* name, const char* signature) {
    FakeJvmState& s = stateOf(env);
    const std::string method = std::string(name ? name : "") + " " + (signature ? signature : "");
    const bool fails = s.call(JniFunction::GetMethodID, method);
    const FakeObject* owner = s.object(type, FakeObject::CLASS, "GetMethodID");
    // Each class the fake knows has just the constructor taking a String, but
    // RegistryException, which has the two for the native side.
    const bool registry = owner && owner->className == REGISTRY_EXCEPTION;
    const bool known = registry ? method == REGISTRY_CONSTRUCTOR || method == REGISTRY_FILE_CONSTRUCTOR
                                : method == "<init> (Ljava/lang/String;)V";
    if (fails || !owner || !known) {
        s.failWith("java/lang/NoSuchMethodError", method);
        return nullptr;
    }
    s.methods.push_back(std::make_unique<FakeMethod>(FakeMethod{owner, name, signature}));
    return reinterpret_cast<jmethodID>(s.methods.back().get());
}

jobject JNICALL newObjectV(JNIEnv* env, jclass type, jmethodID constructor, va_list arguments) {
    FakeJvmState& s = stateOf(env);
    const FakeObject* owner =
        type ? static_cast<const FakeObject*>(static_cast<void*>(type)) : nullptr;
    const bool fails =
        s.call(JniFunction::NewObject, owner && s.known.count(owner) ? owner->className : "");
    if (fails) {
        s.failWith("java/lang/OutOfMemoryError", "NewObject");
        return nullptr;
    }
    owner = s.object(type, FakeObject::CLASS, "NewObject");
    const auto* method = reinterpret_cast<const FakeMethod*>(constructor);
    bool methodKnown = false;
    for (const auto& m : s.methods) methodKnown = methodKnown || m.get() == method;
    if (!owner) return nullptr;
    if (!methodKnown || method->owner != owner) {
        s.misuse("NewObject given a constructor not of that class");
        return nullptr;
    }
    const auto textOf = [&](jstring string) {
        const FakeObject* text = string ? s.object(string, FakeObject::STRING, "NewObject") : nullptr;
        return text ? JavaText{false, text->text} : JavaText{};
    };
    if (owner->className == REGISTRY_EXCEPTION &&
        std::string("<init> ") + method->signature == REGISTRY_FILE_CONSTRUCTOR) {
        RegistryFailure failure;
        failure.status = va_arg(arguments, jint);
        failure.statusName = textOf(va_arg(arguments, jstring));
        failure.file = textOf(va_arg(arguments, jstring));
        failure.line = va_arg(arguments, jlong);
        failure.problem = textOf(va_arg(arguments, jstring));
        FakeObject made{FakeObject::THROWABLE, failure.statusName.text, owner->className, true};
        made.registry = failure;
        return reinterpret_cast<jobject>(s.make(std::move(made)));
    }
    if (owner->className == REGISTRY_EXCEPTION) {
        RegistryFailure failure;
        failure.status = va_arg(arguments, jint);
        failure.statusName = textOf(va_arg(arguments, jstring));
        failure.machine = textOf(va_arg(arguments, jstring));
        failure.root = textOf(va_arg(arguments, jstring));
        failure.path = textOf(va_arg(arguments, jstring));
        failure.valueName = textOf(va_arg(arguments, jstring));
        FakeObject made{FakeObject::THROWABLE, failure.statusName.text, owner->className, true};
        made.registry = failure;
        return reinterpret_cast<jobject>(s.make(std::move(made)));
    }
    FakeObject* made = s.make(
        {FakeObject::THROWABLE, textOf(va_arg(arguments, jstring)).text, owner->className, true});
    return reinterpret_cast<jobject>(made);
}

jint JNICALL throwObject(JNIEnv* env, jthrowable thrown) {
    FakeJvmState& s = stateOf(env);
    const FakeObject* object =
        thrown ? static_cast<const FakeObject*>(static_cast<void*>(thrown)) : nullptr;
    s.call(JniFunction::Throw, object && s.known.count(object) ? object->className : "");
    object = s.object(thrown, FakeObject::THROWABLE, "Throw");
    if (!object) return -1;
    s.pending = object;
    return 0;
}

jbyteArray JNICALL newByteArray(JNIEnv* env, jsize length) {
    FakeJvmState& s = stateOf(env);
    if (s.call(JniFunction::NewByteArray) || length < 0) {
        s.failWith("java/lang/OutOfMemoryError", "NewByteArray");
        return nullptr;
    }
    FakeObject array{FakeObject::BYTE_ARRAY, {}, {}, true};
    array.bytes.resize(static_cast<size_t>(length));
    return reinterpret_cast<jbyteArray>(s.make(std::move(array)));
}

jsize JNICALL getArrayLength(JNIEnv* env, jarray array) {
    FakeJvmState& s = stateOf(env);
    s.call(JniFunction::GetArrayLength);
    const FakeObject* object = s.object(array, FakeObject::BYTE_ARRAY, "GetArrayLength");
    return object ? static_cast<jsize>(object->bytes.size()) : 0;
}

// A region outside the array raises ArrayIndexOutOfBoundsException, as the JVM does.
bool inArray(FakeJvmState& s, const FakeObject* object, jsize start, jsize length,
             const char* use) {
    if (start >= 0 && length >= 0 &&
        static_cast<size_t>(start) + static_cast<size_t>(length) <= object->bytes.size())
        return true;
    s.failWith("java/lang/ArrayIndexOutOfBoundsException", use);
    return false;
}

void JNICALL getByteArrayRegion(JNIEnv* env, jbyteArray array, jsize start, jsize length,
                                jbyte* buffer) {
    FakeJvmState& s = stateOf(env);
    s.call(JniFunction::GetByteArrayRegion);
    const FakeObject* object = s.object(array, FakeObject::BYTE_ARRAY, "GetByteArrayRegion");
    if (!object || !inArray(s, object, start, length, "GetByteArrayRegion")) return;
    std::memcpy(buffer, object->bytes.data() + start, static_cast<size_t>(length));
}

void JNICALL setByteArrayRegion(JNIEnv* env, jbyteArray array, jsize start, jsize length,
                                const jbyte* buffer) {
    FakeJvmState& s = stateOf(env);
    s.call(JniFunction::SetByteArrayRegion);
    auto* object = const_cast<FakeObject*>(
        s.object(array, FakeObject::BYTE_ARRAY, "SetByteArrayRegion"));
    if (!object || !inArray(s, object, start, length, "SetByteArrayRegion")) return;
    std::memcpy(object->bytes.data() + start, buffer, static_cast<size_t>(length));
}

// Every slot the fake does not provide: its first argument is always the JNIEnv.
template <size_t Slot>
jint JNICALL unprovided(JNIEnv* env) {
    stateOf(env).misuse("JNI function in slot " + std::to_string(Slot) + " is not provided");
    return 0;
}

template <size_t... Slots>
void fillWithUnprovided(JNINativeInterface_* table, std::index_sequence<Slots...>) {
    using Unprovided = jint(JNICALL*)(JNIEnv*);
    const Unprovided traps[] = {&unprovided<Slots>...};
    static_assert(sizeof(Unprovided) == sizeof(void*));
    std::memcpy(static_cast<void*>(table), traps, sizeof traps);
}

}  // namespace

const char* jniFunctionName(JniFunction function) {
    switch (function) {
        case JniFunction::GetStringUTFChars: return "GetStringUTFChars";
        case JniFunction::ReleaseStringUTFChars: return "ReleaseStringUTFChars";
        case JniFunction::GetStringChars: return "GetStringChars";
        case JniFunction::ReleaseStringChars: return "ReleaseStringChars";
        case JniFunction::GetStringLength: return "GetStringLength";
        case JniFunction::NewStringUTF: return "NewStringUTF";
        case JniFunction::NewString: return "NewString";
        case JniFunction::FindClass: return "FindClass";
        case JniFunction::GetMethodID: return "GetMethodID";
        case JniFunction::NewObject: return "NewObject";
        case JniFunction::Throw: return "Throw";
        case JniFunction::NewByteArray: return "NewByteArray";
        case JniFunction::GetArrayLength: return "GetArrayLength";
        case JniFunction::GetByteArrayRegion: return "GetByteArrayRegion";
        case JniFunction::SetByteArrayRegion: return "SetByteArrayRegion";
    }
    return "?";
}

FakeJvm::FakeJvm() : state_(std::make_unique<FakeJvmState>()) {
    JNINativeInterface_& f = state_->functions;
    fillWithUnprovided(&f, std::make_index_sequence<sizeof(JNINativeInterface_) / sizeof(void*)>());
    // The reserved slots stay null, as in a real JVM.
    f.reserved0 = f.reserved1 = f.reserved2 = f.reserved3 = nullptr;
    f.GetStringUTFChars = getStringUTFChars;
    f.ReleaseStringUTFChars = releaseStringUTFChars;
    f.GetStringChars = getStringChars;
    f.ReleaseStringChars = releaseStringChars;
    f.GetStringLength = getStringLength;
    f.NewStringUTF = newStringUTF;
    f.NewString = newString;
    f.FindClass = findClass;
    f.GetMethodID = getMethodID;
    f.NewObjectV = newObjectV;
    f.Throw = throwObject;
    f.NewByteArray = newByteArray;
    f.GetArrayLength = getArrayLength;
    f.GetByteArrayRegion = getByteArrayRegion;
    f.SetByteArrayRegion = setByteArrayRegion;
    state_->env.env.functions = &f;
    state_->env.state = state_.get();
}

FakeJvm::~FakeJvm() = default;

JNIEnv* FakeJvm::env() { return &state_->env.env; }

jstring FakeJvm::string(const std::u16string& text) {
    return reinterpret_cast<jstring>(state_->make({FakeObject::STRING, text, {}, false}));
}

std::u16string FakeJvm::text(jstring string) const {
    const FakeObject* object = state_->object(string, FakeObject::STRING, "the test's text()");
    return object ? object->text : u"";
}

jbyteArray FakeJvm::byteArray(const std::vector<unsigned char>& bytes) {
    FakeObject array{FakeObject::BYTE_ARRAY, {}, {}, false};
    array.bytes.assign(bytes.begin(), bytes.end());
    return reinterpret_cast<jbyteArray>(state_->make(std::move(array)));
}

std::vector<unsigned char> FakeJvm::bytes(jbyteArray array) const {
    const FakeObject* object = state_->object(array, FakeObject::BYTE_ARRAY, "the test's bytes()");
    return object ? std::vector<unsigned char>(object->bytes.begin(), object->bytes.end())
                  : std::vector<unsigned char>{};
}

void FakeJvm::failCall(JniFunction function, int nth) {
    state_->failures.emplace(function, callCount(function) + nth);
}

void FakeJvm::observe(std::function<void(JniFunction)> observer) {
    state_->observer = std::move(observer);
}

const std::vector<JniCall>& FakeJvm::calls() const { return state_->calls; }

int FakeJvm::callCount(JniFunction function) const {
    auto it = state_->counts.find(function);
    return it == state_->counts.end() ? 0 : it->second;
}

bool FakeJvm::exceptionPending() const { return state_->pending != nullptr; }

JavaThrowable FakeJvm::pendingException() const {
    const FakeObject* p = state_->pending;
    if (!p) return {};
    return {p->className, p->text, p->madeByLibrary, p->registry};
}

int FakeJvm::heldStrings() const { return static_cast<int>(state_->held.size()); }

const std::vector<std::string>& FakeJvm::misuses() const { return state_->misuses; }
