/*
 * Builds a program from its two stages and sets its uniforms by name. The constructor does all the
 * compiling and linking, and leaves program_ at 0 if a stage or the link fails. After that the
 * setters go through Location, which asks GL for a name once and then answers from locations_.
 * They write to whichever program is bound, so Use has to come before them.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <spdlog/spdlog.h>

namespace bf {

namespace {

// Returns a shader object the caller must delete, or 0 once the error is logged.
GLuint Compile(const std::string& name, GLenum stage, ShaderProgram::Source parts) {
    GLuint shader = glCreateShader(stage);
    std::vector<const char*> texts;
    std::vector<GLint> lengths;
    for (std::string_view part : parts) {
        texts.push_back(part.data());
        // A string_view need not end in a zero byte, so GL gets each length; without them it would
        // read past the part.
        lengths.push_back(static_cast<GLint>(part.size()));
    }
    glShaderSource(shader, static_cast<GLsizei>(texts.size()), texts.data(), lengths.data());
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint size = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
        // At least one zeroed byte, so log.data() is still a valid empty string when the driver
        // has no log.
        std::vector<char> log(size > 1 ? size : 1);
        glGetShaderInfoLog(shader, size, nullptr, log.data());
        spdlog::error("shader '{}' ({}): compile failed: {}", name,
                      stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::ShaderProgram(std::string name, Source vertex, Source fragment) : name_(std::move(name)) {
    GLuint vs = Compile(name_, GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(name_, GL_FRAGMENT_SHADER, fragment);
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            spdlog::error("shader '{}': link failed: {}", name_, log);
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so a linked
    // program is not harmed.
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
}

ShaderProgram::~ShaderProgram() {
    if (program_)
        glDeleteProgram(program_);
}

GLint ShaderProgram::Location(const char* name) {
    auto it = locations_.find(name);
    // A result of -1 is cached too, so a name the program lacks costs one GL query rather than one
    // per call.
    if (it == locations_.end())
        it = locations_.emplace(name, program_ ? glGetUniformLocation(program_, name) : -1).first;
    return it->second;
}

void ShaderProgram::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void ShaderProgram::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void ShaderProgram::Set(const char* name, Vector2 v) { glUniform2f(Location(name), v.x, v.y); }
void ShaderProgram::Set(const char* name, Vector3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
void ShaderProgram::Set(const char* name, Vector4 v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
void ShaderProgram::Set(const char* name, Color c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
void ShaderProgram::Set(const char* name, const Matrix4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
// GL reads count packed elements starting at values[0], so the array must hold at least that many.
void ShaderProgram::SetArray(const char* name, const Vector4* values, int count) {
    glUniform4fv(Location(name), count, glm::value_ptr(values[0]));
}

void ShaderProgram::SetArray(const char* name, const Matrix4* values, int count) {
    glUniformMatrix4fv(Location(name), count, GL_FALSE, glm::value_ptr(values[0]));
}

} // namespace bf
