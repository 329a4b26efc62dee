#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/core/Math.h"

namespace bf {

// A linked GLSL 3.30 program. Each stage's source may come in parts that are joined in
// order (a shared header, then the body). Compile and link errors are logged with the
// program's name and leave it invalid (drawing with it then draws nothing). Needs a
// current GL context for its whole life.
class ShaderProgram {
public:
    using Source = std::initializer_list<std::string_view>;
    ShaderProgram(std::string name, Source vertex, Source fragment);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }

    // Uniform setters for the program in use; unknown names are ignored (the compiler
    // drops unused uniforms).
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, Vector2 v);
    void Set(const char* name, Vector3 v);
    void Set(const char* name, Vector4 v);
    void Set(const char* name, Color c);
    void Set(const char* name, const Matrix4& m);
    void SetArray(const char* name, const Vector4* values, int count);
    void SetArray(const char* name, const Matrix4* values, int count);

private:
    GLint Location(const char* name);

    std::string name_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace bf
