/*
 * Registers component fields under a type name and reads them back through getters that return one
 * common value type. A builder chain or a type's own Expose supplies the fields, Find returns the
 * entry or null, and a getter then takes a matching component. Registration needs no engine; only
 * the components that are read do.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/FieldRegistry.h"

using namespace bf;

namespace {
struct Gun : Component {
    enum class TypeGun { Handgun, AutomaticGun, Shotgun };
    TypeGun typeGun = TypeGun::Shotgun;
    long currentAmmo = 30;
    double spread = 0.25;
    const char* label = "AK";
    Vector3 muzzle{0, 1, 2};
    bool isReloading() const { return currentAmmo == 0; }
};
struct Sniper : Gun {};
struct Door : Component {
    bool open = true;
    static void Expose(FieldRegistry::Builder<Door>& fields) { fields.Field("open", &Door::open); }
};

// The checked at() throws on a wrong index instead of reading past the list.
FieldValue Read(const FieldRegistry::Type& type, size_t field, const Component& c) {
    return type.fields.at(field).get(c);
}
} // namespace

TEST(FieldRegistry, GettersConvertToTheFiveKinds) {
    // Fields keep the order of this chain, and the expected values below are matched to them by
    // position, so a new field needs its value in the same place.
    FieldRegistry::Register<Gun>("Gun")
        .Field("typeGun", &Gun::typeGun)
        .Field("currentAmmo", &Gun::currentAmmo)
        .Field("spread", &Gun::spread)
        .Field("label", &Gun::label)
        .Field("muzzle", &Gun::muzzle)
        .Field("isReloading", &Gun::isReloading)
        .Field("twice", [](const Gun& g) { return g.currentAmmo * 2; });
    Engine engine;
    Gun* gun = engine.CreateGameObject("gun")->AddComponent<Gun>();
    const FieldRegistry::Type* type = FieldRegistry::Find("Gun");
    ASSERT_NE(type, nullptr);
    // Shotgun is the third enumerator, hence 2; the double 0.25 arrives as a float; isReloading is
    // false because currentAmmo is 30; and twice gives 30 * 2 = 60.
    const FieldValue expected[] = {2, 30, 0.25f, std::string("AK"), Vector3{0, 1, 2}, false, 60};
    ASSERT_EQ(type->fields.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(Read(*type, i, *gun), expected[i]) << type->fields[i].name;
}

TEST(FieldRegistry, TypesMatchDerivedComponentsAndReRegisteringReplaces) {
    FieldRegistry::Register<Gun>("Weapon").Field("ammo", &Gun::currentAmmo);
    // The second call drops the ammo field of the first, which leaves one field, spread.
    FieldRegistry::Register<Gun>("Weapon").Field("spread", &Gun::spread);
    Engine engine;
    GameObject* go = engine.CreateGameObject("sniper");
    Sniper* sniper = go->AddComponent<Sniper>();
    Door* door = go->AddComponent<Door>();
    const FieldRegistry::Type* type = FieldRegistry::Find("Weapon");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->matches(*sniper));
    EXPECT_FALSE(type->matches(*door));
    ASSERT_EQ(type->fields.size(), 1u);
    EXPECT_EQ(type->fields[0].name, "spread");
    EXPECT_EQ(FieldRegistry::Find("Nothing"), nullptr);
}

TEST(FieldRegistry, ExposeRegistersTheFieldsATypeDeclares) {
    FieldRegistry::Expose<Door>("Door");
    Engine engine;
    Door* door = engine.CreateGameObject("door")->AddComponent<Door>();
    const FieldRegistry::Type* type = FieldRegistry::Find("Door");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->fields.size(), 1u);
    EXPECT_EQ(Read(*type, 0, *door), FieldValue(true));
}
