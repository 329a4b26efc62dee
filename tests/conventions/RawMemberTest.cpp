// Gameplay code holds scene objects through Ref, never through a raw pointer or a
// reference kept as a data member: those dangle the frame their object is destroyed.
// This reads the gameplay folders' sources and names every such member it finds.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bf::test {
namespace {

namespace fs = std::filesystem;

// The source without comments, and with string and character literals emptied.
std::string StripCommentsAndLiterals(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n')
                ++i;
            out += '\n';
        } else if (src.compare(i, 2, "/*") == 0) {
            size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? src.size() : end + 1;
            out += ' ';
        } else if (src[i] == '"' || src[i] == '\'') {
            char quote = src[i];
            out += quote;
            for (++i; i < src.size() && src[i] != quote; ++i)
                if (src[i] == '\\')
                    ++i;
            out += quote;
        } else {
            out += src[i];
        }
    }
    return out;
}

// `text` with everything between matching angle brackets removed.
std::string WithoutTemplateArguments(const std::string& text) {
    std::string out;
    int depth = 0;
    for (char c : text) {
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (depth == 0)
            out += c;
    }
    return out;
}

// The data member declarations of every class or struct body in `src`: statements at
// class scope that declare no function. Member functions defined in the body, nested
// enums and brace initialisers are told apart by the parenthesis a function has.
std::vector<std::string> DataMembers(const std::string& source) {
    const std::string src = StripCommentsAndLiterals(source);
    const std::regex classHead(R"(\b(class|struct|union)\b)");
    const std::regex enumHead(R"(\benum\b)");
    const std::regex access(R"(^\s*(public|protected|private)\s*:)");
    struct Scope {
        bool isClass;
        std::string outer; // the statement the brace interrupted
    };
    std::vector<Scope> scopes;
    std::vector<std::string> members;
    std::string statement;
    auto atClass = [&] { return !scopes.empty() && scopes.back().isClass; };
    auto declaresFunction = [](const std::string& s) {
        return WithoutTemplateArguments(s).find('(') != std::string::npos;
    };
    for (char c : src) {
        if (c == '{') {
            bool opensClass = std::regex_search(statement, classHead) && !std::regex_search(statement, enumHead) &&
                              !declaresFunction(statement);
            scopes.push_back({opensClass, opensClass ? std::string() : statement});
            statement.clear();
        } else if (c == '}') {
            // A function body ends its declaration; an initialiser's statement goes on.
            statement = scopes.empty() || declaresFunction(scopes.back().outer) ? std::string() : scopes.back().outer;
            if (!scopes.empty())
                scopes.pop_back();
        } else if (c == ';') {
            if (atClass() && !declaresFunction(statement) &&
                statement.find_first_not_of(" \t\n") != std::string::npos)
                members.push_back(statement);
            statement.clear();
        } else {
            statement += c;
            // An access label ends nothing, but must not glue onto the next member.
            if (c == ':' && std::regex_search(statement, access))
                statement.clear();
        }
    }
    return members;
}

// Names of the classes that derive, directly or not, from one of `roots`.
std::set<std::string> DerivedTypes(const std::vector<std::string>& sources, std::set<std::string> roots) {
    const std::regex head(R"(\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*:([^{;]*)\{)");
    const std::regex base(R"((?:public|protected|private)?\s*(?:virtual\s+)?(?:\w+::)*(\w+)\s*(?:<[^,]*>)?\s*(?:,|$))");
    std::vector<std::pair<std::string, std::vector<std::string>>> classes;
    for (const std::string& s : sources) {
        const std::string src = StripCommentsAndLiterals(s);
        for (std::sregex_iterator it(src.begin(), src.end(), head), end; it != end; ++it) {
            std::vector<std::string> bases;
            const std::string list = (*it)[2];
            for (std::sregex_iterator b(list.begin(), list.end(), base), e; b != e; ++b)
                bases.push_back((*b)[1]);
            classes.emplace_back((*it)[1], bases);
        }
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& [name, bases] : classes)
            for (const std::string& b : bases)
                if (roots.count(b) && roots.insert(name).second)
                    grew = true;
    }
    return roots;
}

// Members of `src` that keep a raw pointer or a reference to one of `types`.
std::vector<std::string> RawMembers(const std::string& src, const std::set<std::string>& types) {
    std::vector<std::string> found;
    const std::regex handle(R"(\b(\w+)\s*(?:const\s*)?[*&])");
    const std::regex parameters(R"(\([^()]*\))"); // of a function type, as in std::function<void(T*)>
    for (const std::string& member : DataMembers(src)) {
        const std::string m = std::regex_replace(member, parameters, "()");
        for (std::sregex_iterator it(m.begin(), m.end(), handle), end; it != end; ++it)
            if (types.count((*it)[1])) {
                found.push_back(std::regex_replace(member, std::regex(R"(\s+)"), " "));
                break;
            }
    }
    return found;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool IsSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

const std::set<std::string> kRoots{"Object", "GameObject", "Component", "Transform"};

TEST(RawMembers, FindsPointersAndReferencesToSceneObjectsKeptAsMembers) {
    const std::set<std::string> types = DerivedTypes(
        {"class Health : public Component {}; class Boss final : public Enemy, private Health {};"
         "struct Enemy : bf::Component {}; class Name {};"},
        kRoots);
    EXPECT_TRUE(types.count("Health") && types.count("Boss") && types.count("Enemy"));
    EXPECT_FALSE(types.count("Name"));

    const std::string source = R"(
        class Player : public Component {
        public:
            Ref<GameObject> target;           // fine
            GameObject* owner = nullptr;      // raw
            std::vector<Health*> hits;        // raw, in a container
            Transform& root;                  // a reference member
            const Boss *boss{nullptr};        // raw, brace initialised
            Name* label;                      // not a scene object
            std::function<void(GameObject*)> onHit; // a parameter type, not a member handle
            GameObject* Find(int id) const;   // a function
            void Hit(Health* h) { last = h; } // a body
            enum class Kind : uint8_t { A, B };
            Kind kind = Kind::A;
        private:
            struct Slot { Health* who; };     // nested struct
            static void Run(GameObject& go);
        };
        void Free(GameObject* go) { GameObject* local = go; }
    )";
    EXPECT_EQ(RawMembers(source, types),
              (std::vector<std::string>{" GameObject* owner = nullptr", " std::vector<Health*> hits",
                                        " Transform& root", " const Boss *boss", " Health* who"}));
}

TEST(RawMembers, NoGameplayFolderKeepsARawSceneObjectMember) {
    const fs::path root = BOXFIRE_SOURCE_DIR "/src";
    std::vector<std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && IsSource(entry.path()))
            all.push_back(Read(entry.path()));
    const std::set<std::string> types = DerivedTypes(all, kRoots);
    ASSERT_TRUE(types.count("MainMenu")) << "the scan of the class hierarchy found too little";

    for (const char* folder : {"match", "character", "weapons", "bots", "network", "menu", "ads"}) {
        if (!fs::exists(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && IsSource(entry.path()))
                for (const std::string& member : RawMembers(Read(entry.path()), types))
                    ADD_FAILURE() << fs::relative(entry.path(), root).string() << ": `" << member
                                  << "` keeps a raw handle to a scene object; hold it through Ref<>";
    }
}

} // namespace
} // namespace bf::test
