#include "pitch/FinishGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routines.h"
#include "framework/Hub.h"
#include "pitch/FinishChildModel.h"
#include "pitch/FinishItems.h"

namespace GameField {

namespace {
engine::ParticleSystem* BurstOf(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
}
}  // namespace

void FinishGenerator::AddFinishItems(FinishItems* items) {
    if (items) _finishItemses.emplace_back(items);
}

FinishItems* FinishGenerator::CurrentItems() const {
    if (_itemNumber < 0 || _itemNumber >= static_cast<int>(_finishItemses.size())) return nullptr;
    return _finishItemses[static_cast<size_t>(_itemNumber)].get();
}

void FinishGenerator::Awake() {
    // Where the models were authored is where they stand until a level places them.
    for (const auto& ref : _finishItemses)
        if (FinishItems* items = ref.get())
            for (const auto& model : items->listModels())
                if (auto* child = model ? model->GetComponent<FinishChildModel>() : nullptr)
                    child->RecordStartPos();
    // The coins first fly at a win: their storage is made with the scene, not then.
    if (engine::GameObject* coin = _particleCoin.get())
        if (engine::ParticleSystem* ps = BurstOf(coin)) ps->ReserveParticles();
    SetStartModels();
    Data::Hub::SetModelsPosition().Subscribe([this] { SetModelsPosition(); }).AddTo(this);
    Data::Hub::Win().Subscribe([this] { OnWin(); }).AddTo(this);
    Data::Hub::AddCoins().Subscribe([this] { AddCoin(); }).AddTo(this);
    Data::Hub::LevelStarted().Subscribe([this] { OnLevelStarted(); }).AddTo(this);
}

void FinishGenerator::SetStartModels() {
    if (engine::GameObject* coin = _particleCoin.get()) {
        if (engine::ParticleSystem* ps = BurstOf(coin)) {
            ps->Stop();
            ps->Clear();
        }
        coin->SetActive(false);
    }
    const int count = static_cast<int>(_finishItemses.size());
    _itemNumber = count > 0 ? engine::Random::Range(0, count) : -1;
    for (int i = 0; i < count; ++i)
        if (FinishItems* items = _finishItemses[static_cast<size_t>(i)].get())
            items->Root()->SetActive(i == _itemNumber);
}

void FinishGenerator::SetModelsPosition() {
    _addGravity = false;
    SetStartModels();
    FinishItems* items = CurrentItems();
    if (!items) return;
    const auto& models = items->listModels();
    const auto& positions = items->listModelsPosition();
    for (size_t i = 0; i < models.size() && i < positions.size(); ++i) {
        engine::GameObject* model = models[i].get();
        if (!model) continue;
        engine::Rigidbody* body = model->GetComponent<engine::Rigidbody>();
        if (body) body->SetIsKinematic(true);
        model->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        model->transform()->SetLocalPosition(positions[i]);
        if (body) body->SetIsKinematic(false);
    }
    RecordStartPositions();
}

// "Where it was placed" is where the model stands now: measured from here, a set that moved with
// its holder after the edit, or a body that settled by a hair, does not pay.
void FinishGenerator::RecordStartPositions() {
    FinishItems* items = CurrentItems();
    if (!items) return;
    for (const auto& ref : items->listModels())
        if (engine::GameObject* model = ref.get())
            if (auto* child = model->GetComponent<FinishChildModel>()) child->RecordStartPos();
}

void FinishGenerator::OnWin() {
    RecordStartPositions();
    engine::Routines::Start(this, SpawnCoin());
    _addGravity = true;
}

// A level without a keeper is not re-placed by the match; a set knocked over at the last level
// would pay again.
void FinishGenerator::OnLevelStarted() {
    if (_addGravity) SetModelsPosition();
}

engine::Routine FinishGenerator::SpawnCoin() {
    co_await engine::WaitForSeconds(kCoinDelay);
    if (engine::GameObject* coin = _particleCoin.get()) {
        coin->SetActive(true);
        if (engine::ParticleSystem* ps = BurstOf(coin)) ps->Play();
    }
}

void FinishGenerator::AddCoin() {
    _bonusStrike = 0;
    if (FinishItems* items = CurrentItems()) {
        for (const auto& ref : items->listModels())
            if (engine::GameObject* model = ref.get())
                if (auto* child = model->GetComponent<FinishChildModel>()) child->AddCoin();
    }
    Data::Hub::AddBonusStrike().Fire(_bonusStrike);
}

void FinishGenerator::Update() {
    if (!_addGravity) return;
    FinishItems* items = CurrentItems();
    if (!items) return;
    for (const auto& ref : items->ListRigidbodies())
        if (engine::Rigidbody* body = ref.get()) body->AddForce(_gravity);
}

}  // namespace GameField
