#include "platform/ads/AdService.h"

#include "platform/ads/HouseAdProvider.h"
#include "platform/core/Engine.h"

namespace bf {

AdService::AdService(Engine& engine, AdConfig config) : engine_(engine), config_(std::move(config)) {
    auto house = std::make_unique<HouseAdProvider>(engine, *this);
    house_ = house.get();
    provider_ = std::move(house);
}

AdService::~AdService() {
    // Ads the game still holds outlive us: they go quiet instead of calling a dead service.
    for (auto& [id, ad] : ads_)
        ad->service_ = nullptr;
}

void AdService::SetProvider(std::unique_ptr<AdProvider> provider) {
    // What the old provider held is gone: those ads load again through the new one.
    for (auto& [id, ad] : ads_) {
        provider_->Drop(id);
        if (ad->state_ != Ad::State::Spent)
            ad->state_ = Ad::State::Idle;
    }
    provider_->Shutdown();
    provider_ = std::move(provider);
    house_ = dynamic_cast<HouseAdProvider*>(provider_.get());
    showing_ = 0;
}

Ad* AdService::Find(AdId id) const {
    auto it = ads_.find(id);
    return it == ads_.end() ? nullptr : it->second;
}

void AdService::Post(AdEvent event) {
    if (event.ad == showing_ && (event.kind == AdEvent::Kind::Closed || event.kind == AdEvent::Kind::FailedToShow))
        showing_ = 0; // the screen is free from now, though the handlers hear of it next frame
    queue_.push_back(std::move(event));
}

void AdService::OnFrameBegin() {
    provider_->Update(engine_.time().unscaledDeltaTime);
    // Answers posted by handlers wait for the next frame.
    std::vector<AdEvent> batch = std::move(queue_);
    queue_.clear();
    for (const AdEvent& event : batch)
        if (Ad* ad = Find(event.ad)) // a destroyed ad hears nothing more
            ad->Deliver(event);
}

void AdService::OnShutdown() {
    provider_->Shutdown();
    queue_.clear();
}

void AdService::Register(Ad& ad) {
    ad.id_ = nextId_++;
    ads_[ad.id_] = &ad;
}

void AdService::Unregister(Ad& ad) {
    ads_.erase(ad.id_);
    if (showing_ == ad.id_)
        showing_ = 0;
}

} // namespace bf
