/*
 * Builds everything in the constructor of StadiumScene, inside whichever runtime is current, and
 * keeps pointers to the parts a caller may want to adjust, such as the camera and the finish.
 * Pools, templates and the field system are set up first, then the field is generated, and the
 * props and players follow. The goal's position is the shared anchor: the field, stand,
 * celebration, goal and keeper are all placed from it.
 */
#pragma once
// A level's worth of presentation without the match: the pitch generated for a goal at z = 64, the
// stand and the finish celebration behind it, the goal, a few players, the ball and stars, the
// lights and a camera where the match's camera starts.
#include <vector>

#include "content/FieldData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "framework/AutoPooler.h"
#include "framework/GenericPooler.h"
#include "pitch/Field.h"
#include "pitch/FieldBootstrap.h"
#include "pitch/FieldSystem.h"
#include "pitch/Stand.h"
#include "scenes/models/FinishModels.h"
#include "scenes/models/FootballerModel.h"
#include "scenes/models/Lighting.h"
#include "scenes/models/PitchTemplates.h"
#include "scenes/models/PropModels.h"
#include "scenes/models/StandModel.h"

namespace Tools {

// Has no destructor that removes the objects, so the raw pointers are borrowed and must not be
// used once the runtime is gone.
struct StadiumScene {
    GameField::Field* field = nullptr;
    GameField::Stand* stand = nullptr;
    Models::FinishModel finish;
    std::vector<Models::FootballerModel> players;
    engine::Camera* camera = nullptr;

    // `cameraZ`: the camera follows a player at that z, as the match's camera does.
    explicit StadiumScene(float cameraZ = 0.0f, int pattern = 0) {
        using engine::GameObject;
        using engine::Quaternion;
        using engine::Vector3;
        const Vector3 goal{0, 0, 64};
        // FindRequestedField and Generate below are static calls that are handed no pooler or
        // field system, so whatever they look up has to exist by now.
        engine::GameObject::Create("Pools")->AddComponent<Pooling::GenericPooler>();
        engine::GameObject::Create("AutoPools")->AddComponent<Pooling::AutoPooler>();
        Models::RegisterPitchTemplates();
        GameField::FieldBootstrap::Bootstrap();
        Models::AddFieldSystem(GameObject::Create("FieldSystem"));
        Models::ApplyStadiumLighting();

        Configs::FieldData data;
        data.CustomPattern = true;
        // Any number other than 0, 1 or 2 gives "Diagonal". With the pattern named and the random
        // color off, the same options ask for the same pitch each time.
        data.PatternName = pattern == 0   ? "Grass"
                           : pattern == 1 ? "Stripes"
                           : pattern == 2 ? "Checks"
                                          : "Diagonal";
        data.RandomizedColor = false;
        // The lower bound of 1 avoids a division by zero when the screen has no height.
        const float aspect = static_cast<float>(engine::Application::screenWidth()) /
                             static_cast<float>(std::max(1, engine::Application::screenHeight()));
        // The last argument is the screen's shape relative to 3:4. A 720x1280 picture gives 0.5625
        // / 0.75 = 0.75, and a 1280x720 one about 2.37.
        field = GameField::Field::Generate(GameField::FieldSystem::FindRequestedField(data), goal.z,
                                           aspect / 0.75f);
        // Without a field the rest of the scene is still built, and `field` stays null for the
        // caller to see.
        if (field) field->transform()->SetPosition(goal);

        stand = Models::BuildStand().root->GetComponent<GameField::Stand>();
        stand->SetPositionBasedOnGoal(goal);
        finish = Models::BuildFinishCelebration();
        finish.root->transform()->SetPosition(goal + Vector3{0, 0, 8});

        GameObject* goalObject = GameObject::Create("Goal");
        goalObject->transform()->SetPosition(goal);
        Models::BuildGoal(goalObject->transform());

        struct Placement {
            Vector3 at;
            float yaw;
            int team;  // 0 ours, 1 theirs, 2 keeper
        };
        // Our players form a passing line, each facing the next: from (-6, 0) to (6, 12) is 12
        // across and 12 along, so 45 degrees, and the last one's -9 points at the goal. Moving one
        // player means turning that player and the one before.
        const Placement placements[] = {{{-6, 0, 0}, 45, 0},     {{6, 0, 12}, -38, 0}, {{-5, 0, 26}, 33, 0},
                                        {{4, 0, 40}, -9, 0},     {{1, 0, 19}, 200, 1}, {{-1, 0, 33}, 160, 1},
                                        {{1.5f, 0, 48}, 185, 1}, {goal, 180, 2}};
        int number = 7;
        for (const Placement& p : placements) {
            GameObject* root = GameObject::Create("Player");
            root->transform()->SetPositionAndRotation(p.at, Quaternion::Euler(0, p.yaw, 0));
            Models::FootballerOptions options;
            options.number = number++;
            if (p.team == 2) options.stance = Models::Stance::Keeper;
            const Models::Kit kit = p.team == 0   ? Models::Kits::Home()
                                    : p.team == 1 ? Models::Kits::Away()
                                                  : Models::Kits::Keeper();
            // `number` has already gone up by one here, so the test is on the shirt number plus 1:
            // shirts 8, 11 and 14 get the female model, one in each team group.
            const auto gender = (number % 3 == 0) ? Models::Gender::Female : Models::Gender::Male;
            players.push_back(Models::BuildFootballer(root->transform(), gender, kit, options));
        }
        GameObject* ball = GameObject::Create("Ball");
        // Repeats the first player's position and yaw, so the two must change together. The offset
        // of 1.5 forward turned by 45 degrees puts the ball at about (-4.94, 0.7, 1.06), just
        // ahead of that player.
        ball->transform()->SetPosition(Vector3{-6, 0, 0} +
                                       Quaternion::Euler(0, 45, 0) * Vector3{0, 0.7f, 1.5f});
        Models::BuildBall(ball->transform());
        for (Vector3 at :
             {Vector3{1.6f, 2.07f, 17.6f}, Vector3{2.6f, 1.36f, 48.4f}, Vector3{-3.5f, 2.0f, 30.0f}}) {
            GameObject* star = GameObject::Create("Star");
            star->transform()->SetPosition(at);
            Models::StarModel model = Models::BuildStar(star->transform());
            engine::MaterialPropertyBlock gold;
            gold.SetColor(engine::ShaderIds::Color, engine::Color::FromBytes(255, 206, 48));
            // The gold is set on this star's renderer alone, leaving the material untouched for
            // anything else that uses it.
            model.renderer->SetPropertyBlock(gold);
        }

        GameObject* cam = GameObject::Create("Camera");
        // Stands 28 behind the followed z and looks at the ground 45 ahead of it: a cameraZ of 30
        // puts it at z = 2, looking at z = 75.
        cam->transform()->SetPosition({0, 22, cameraZ - 28});
        cam->transform()->LookAt({0, 0, cameraZ + 45});
        camera = cam->AddComponent<engine::Camera>();
        camera->SetTaggedMain(true);
    }
};

}  // namespace Tools
